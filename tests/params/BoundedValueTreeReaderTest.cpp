/*
 * Checks BoundedValueTreeReader::read on JUCE's ValueTree stream form. Well-formed input must read
 * as juce::ValueTree::readFromStream reads it and write back to the same bytes. Truncated,
 * oversized, negative, too deeply nested or non-UTF-8 input must give an invalid tree, which is
 * how read reports refusal. An optional list of root types limits what is accepted. toBytes and
 * everyKindOfValue produce input through JUCE's own writer, while StreamBuilder writes the form
 * field by field for inputs that writer never makes.
 */
#include "params/BoundedValueTreeReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
juce::MemoryBlock toBytes (const juce::ValueTree& tree)
{
    // Fills the block through a stream over it; flushing before returning leaves the block holding
    // the written bytes.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
    out.flush();
    return block;
}

juce::ValueTree readBounded (const juce::MemoryBlock& bytes)
{
    // Passes no list of root types, so roots named ROOT or T are accepted through this helper.
    return BoundedValueTreeReader::read (bytes.getData(), bytes.getSize());
}

// A tree with every variant type the stream form knows, nested children and repeated types.
juce::ValueTree everyKindOfValue()
{
    // Covers ints, a 64-bit int, both booleans, a double, empty and non-ASCII strings, binary
    // data, a nested array and void. It adds three children, each with a LEAF child, so repeated
    // child types are read too.
    juce::ValueTree root ("ROOT");
    root.setProperty ("int", 42, nullptr);
    root.setProperty ("negative", -123456789, nullptr);
    root.setProperty ("int64", (juce::int64) 0x123456789abcdefLL, nullptr);
    root.setProperty ("true", true, nullptr);
    root.setProperty ("false", false, nullptr);
    root.setProperty ("double", -90.125, nullptr);
    root.setProperty ("string", "CONNECTED DEV SN", nullptr);
    root.setProperty ("empty", juce::String(), nullptr);
    root.setProperty ("unicode", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 \xe2\x82\xac")), nullptr);
    root.setProperty ("binary", juce::var (juce::MemoryBlock ("\x00\x01\x02", 3)), nullptr);
    root.setProperty ("array", juce::Array<juce::var> { 1, 2.5, "x", juce::Array<juce::var> { true } }, nullptr);
    root.setProperty ("void", juce::var(), nullptr);

    for (int s = 0; s < 3; ++s)
    {
        juce::ValueTree child ("CHILD");
        child.setProperty ("n", s, nullptr);
        child.appendChild (juce::ValueTree ("LEAF"), nullptr);
        root.appendChild (child, nullptr);
    }

    return root;
}

// Stream form, written by hand, for inputs that JUCE's writer never produces.
struct StreamBuilder
{
    juce::MemoryOutputStream out;

    StreamBuilder& string (const char* s) { out.writeString (s); return *this; }
    // A compressed int, the form these inputs use for counts and value sizes; negative values can
    // be written as well.
    StreamBuilder& count (int n) { out.writeCompressedInt (n); return *this; }
    StreamBuilder& byte (int b) { out.writeByte ((char) b); return *this; }
    StreamBuilder& raw (const void* data, size_t n) { out.write (data, n); return *this; }
    // A whole int property value: size 5 for one marker byte plus four int bytes, then marker 1,
    // which the reader takes as an int, as the value 7 read back in
    // SkipsUnknownMarkersAsVoidLikeJuce shows.
    StreamBuilder& intValue (int v) { count (5).byte (1); out.writeInt (v); return *this; }

    juce::MemoryBlock bytes() { return out.getMemoryBlock(); }
};
} // namespace

// Three checks: a valid tree, equivalence with JUCE's reading, and byte identity on rewriting,
// which also requires each value to keep the type JUCE wrote.
TEST (BoundedValueTreeReader, ReadsWhatJuceWritesAsJuceReadsIt)
{
    const auto tree = everyKindOfValue();
    const auto bytes = toBytes (tree);

    juce::MemoryInputStream in (bytes, false);
    const auto viaJuce = juce::ValueTree::readFromStream (in);
    const auto ours = readBounded (bytes);

    ASSERT_TRUE (ours.isValid());
    EXPECT_TRUE (ours.isEquivalentTo (viaJuce));
    EXPECT_EQ (toBytes (ours), bytes); // same types, same order, same bytes
}

TEST (BoundedValueTreeReader, IgnoresBytesAfterTheRootTree)
{
    auto bytes = toBytes (everyKindOfValue());
    const auto size = bytes.getSize();
    // Appends eight bytes after the root tree; rewriting the result must give the original size,
    // so none of those bytes became part of the tree.
    bytes.append ("trailing", 8);

    const auto tree = readBounded (bytes);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (toBytes (tree).getSize(), size);
}

TEST (BoundedValueTreeReader, RejectsEveryTruncation)
{
    const auto bytes = toBytes (everyKindOfValue());

    // Every prefix from zero bytes up to one short of the whole is refused. The pointer still
    // points at the full block, so a reader that went past n would find real data; refusal shows
    // the given size bounds the read.
    for (size_t n = 0; n < bytes.getSize(); ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_FALSE (BoundedValueTreeReader::read (bytes.getData(), n).isValid());
    }
}

TEST (BoundedValueTreeReader, ChecksTheRootTypeBeforeAnythingElse)
{
    // The wrong root type comes before a property count of 0x7fffffff, and the type must be
    // refused before that count is acted on.
    const auto bytes = StreamBuilder().string ("OTHER").count (0x7fffffff).bytes();
    EXPECT_FALSE (BoundedValueTreeReader::read (bytes.getData(), bytes.getSize(), { "SOLVANE_1_3_0" }).isValid());

    const auto good = toBytes (juce::ValueTree ("SOLVANE_1_3_0"));
    EXPECT_TRUE (BoundedValueTreeReader::read (good.getData(), good.getSize(), { "SOLVANE_2_0_0", "SOLVANE_1_3_0" }).isValid());
    EXPECT_FALSE (BoundedValueTreeReader::read (good.getData(), good.getSize(), { "solvane_1_3_0" }).isValid());
}

// Each of these claims more than the bytes could hold, or is malformed; JUCE's reader spins, allocates
// without bound or returns part of a tree.
TEST (BoundedValueTreeReader, RejectsCountsAndMarkersTheBytesCannotHold)
{
    struct Case
    {
        const char* name;
        std::function<void (StreamBuilder&)> build;
    };

    // Each case builds the smallest stream showing one defect. For example, "child count beyond
    // the bytes" declares two children but writes one, and "huge child count" claims a million
    // children in four bytes.
    const Case cases[] = {
        { "huge property count", [] (StreamBuilder& b) { b.string ("T").count (0x7fffffff); } },
        { "negative property count", [] (StreamBuilder& b) { b.string ("T").count (-1).count (0); } },
        { "huge child count", [] (StreamBuilder& b) { b.string ("T").count (0).count (1000000).raw ("A\0\0\0", 4); } },
        { "negative child count", [] (StreamBuilder& b) { b.string ("T").count (0).count (-5); } },
        { "child count beyond the bytes", [] (StreamBuilder& b) { b.string ("T").count (0).count (2).string ("C").count (0).count (0); } },
        { "huge array count", [] (StreamBuilder& b) { b.string ("T").count (1).string ("a").count (6).byte (7).count (0x7fffffff).count (0); } },
        { "value longer than the bytes", [] (StreamBuilder& b) { b.string ("T").count (1).string ("s").count (1000).byte (5).string ("x").count (0); } },
        { "negative value size", [] (StreamBuilder& b) { b.string ("T").count (1).string ("s").count (-3).count (0); } },
        { "compressed int of five bytes", [] (StreamBuilder& b) { b.string ("T").byte (5).raw ("\1\0\0\0\0", 5).count (0); } },
        { "empty property name", [] (StreamBuilder& b) { b.string ("T").count (1).string ("").intValue (1).count (0); } },
        { "empty child type", [] (StreamBuilder& b) { b.string ("T").count (0).count (1).string ("").count (0).count (0); } },
        { "int value cut short", [] (StreamBuilder& b) { b.string ("T").count (1).string ("i").count (2).byte (1).byte (0); } },
        { "unterminated type", [] (StreamBuilder& b) { b.raw ("SOLVANE", 7); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StreamBuilder builder;
        c.build (builder);
        const auto bytes = builder.bytes();
        EXPECT_FALSE (readBounded (bytes).isValid());
    }
}

TEST (BoundedValueTreeReader, RejectsTheTwentyByteSpinWithoutReadingOn)
{
    // "SOLVANE_1_3_0", a zero, then a property count of 2^31-1: JUCE's reader loops two billion times.
    const auto bytes = StreamBuilder().string ("SOLVANE_1_3_0").count (0x7fffffff).bytes();
    // 13 characters and a closing zero make 14 bytes, then a compressed 0x7fffffff takes one
    // length byte and four value bytes: 14 + 5 = 19.
    ASSERT_EQ (bytes.getSize(), 19u);
    EXPECT_FALSE (BoundedValueTreeReader::read (bytes.getData(), bytes.getSize(), { "SOLVANE_1_3_0" }).isValid());
}

TEST (BoundedValueTreeReader, RejectsNestingDeeperThanItsLimit)
{
    // Builds nesting of the given depth in one of two ways. As children, each C has no properties
    // and one child; as arrays inside property a, each holds one array. The innermost level is
    // closed with zero counts.
    auto nested = [] (int depth, bool inArrays)
    {
        StreamBuilder b;

        if (inArrays)
        {
            b.string ("T").count (1).string ("a");

            for (int i = 0; i < depth; ++i)
                b.count (2).byte (7).count (1);

            b.count (0).count (0);
        }
        else
        {
            for (int i = 0; i < depth; ++i)
                b.string ("C").count (0).count (1);

            b.string ("C").count (0).count (0);
        }

        return b.bytes();
    };

    for (bool inArrays : { false, true })
    {
        SCOPED_TRACE (inArrays ? "arrays" : "children");
        // Depth maxDepth - 2 must read and maxDepth + 1 must not, so the limit lies between them
        // for both kinds of nesting.
        EXPECT_TRUE (readBounded (nested (BoundedValueTreeReader::maxDepth - 2, inArrays)).isValid());
        EXPECT_FALSE (readBounded (nested (BoundedValueTreeReader::maxDepth + 1, inArrays)).isValid());
        EXPECT_FALSE (readBounded (nested (200000, inArrays)).isValid()); // would overflow a recursive stack
    }
}

TEST (BoundedValueTreeReader, SkipsUnknownMarkersAsVoidLikeJuce)
{
    // Unknown marker 42 with size 4 covers three data bytes after it, and marker 9 with size 1 has
    // none. The int after them reads as 7 only if each skip consumes exactly its declared size.
    const auto bytes = StreamBuilder()
                           .string ("T").count (3)
                           .string ("unknown").count (4).byte (42).raw ("abc", 3)
                           .string ("undefined").count (1).byte (9)
                           .string ("after").intValue (7)
                           .count (0)
                           .bytes();

    juce::MemoryInputStream in (bytes, false);
    const auto viaJuce = juce::ValueTree::readFromStream (in);
    const auto ours = readBounded (bytes);

    ASSERT_TRUE (ours.isValid());
    EXPECT_TRUE (ours.isEquivalentTo (viaJuce));
    EXPECT_TRUE (ours["unknown"].isVoid());
    EXPECT_TRUE (ours["undefined"].isVoid());
    EXPECT_EQ ((int) ours["after"], 7);
}

// JUCE's string functions take UTF-8 for granted: a lead byte without its continuation bytes makes
// them read past the text. Every text that becomes a string must be well-formed; non-ASCII text
// that is reads as JUCE reads it.
TEST (BoundedValueTreeReader, RejectsTextThatIsNotUtf8)
{
    struct Place
    {
        const char* name;
        std::function<void (StreamBuilder&, const std::string& text)> build;
    };

    // Adds the closing zero so that raw writes the text's bytes exactly, damaged ones included, as
    // t.size() + 1 bytes.
    const auto closed = [] (const std::string& text) { return text + '\0'; };

    // The string value case declares size t.size() + 2: the marker byte, the text, and its zero.
    const Place places[] = {
        { "root type", [&] (StreamBuilder& b, const std::string& t) { b.raw (closed (t).data(), t.size() + 1).count (0).count (0); } },
        { "property name", [&] (StreamBuilder& b, const std::string& t) { b.string ("T").count (1).raw (closed (t).data(), t.size() + 1).intValue (1).count (0); } },
        { "child type", [&] (StreamBuilder& b, const std::string& t) { b.string ("T").count (0).count (1).raw (closed (t).data(), t.size() + 1).count (0).count (0); } },
        { "string value", [&] (StreamBuilder& b, const std::string& t) { b.string ("T").count (1).string ("s").count ((int) t.size() + 2).byte (5).raw (closed (t).data(), t.size() + 1).count (0); } },
    };

    // Each damaged text must be refused in all four places; each well-formed one must read as JUCE
    // reads it there.
    const char* const damaged[] = { "a\xff", "a\x80", "a\xc0\xbc", "a\xed\xa0\x80", "a\xf4\x90\x80\x80", "a\xe2\x82" };
    const char* const wellFormed[] = { "a\xc3\xa9", "a\xe2\x82\xac", "a\xf0\x9d\x84\x9e" };

    for (const auto& place : places)
    {
        SCOPED_TRACE (place.name);

        for (const auto* text : damaged)
        {
            SCOPED_TRACE (juce::String::toHexString (text, (int) std::strlen (text)));
            StreamBuilder b;
            place.build (b, text);
            EXPECT_FALSE (readBounded (b.bytes()).isValid());
        }

        for (const auto* text : wellFormed)
        {
            SCOPED_TRACE (juce::String::toHexString (text, (int) std::strlen (text)));
            StreamBuilder b;
            place.build (b, text);
            const auto bytes = b.bytes();
            juce::MemoryInputStream in (bytes, false);
            const auto viaJuce = juce::ValueTree::readFromStream (in);
            const auto ours = readBounded (bytes);
            ASSERT_TRUE (ours.isValid());
            EXPECT_TRUE (ours.isEquivalentTo (viaJuce));
        }
    }

    // A text whose lead byte is the block's last: JUCE's reading would take the byte after it.
    const auto atTheEnd = StreamBuilder().string ("T").count (1).string ("s").count (2).byte (5).byte (0xf0).bytes();
    // Size 2 covers the marker and one lead byte, with no zero after it. The bytes are copied to a
    // heap block of exactly that size, so any read beyond the end leaves the allocation, where a
    // memory checker can report it.
    juce::HeapBlock<char> exact (atTheEnd.getSize());
    std::memcpy (exact.get(), atTheEnd.getData(), atTheEnd.getSize());
    EXPECT_FALSE (BoundedValueTreeReader::read (exact.get(), atTheEnd.getSize()).isValid());
}
