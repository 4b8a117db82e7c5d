#include "CraftedStates.h"
#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include "params/LegacyXmlState.h"

#include <support/JuceAssertionWatch.h>

#include <string>

// States made to break the reader rather than damaged by chance: text that hides closing tags
// from a depth check, and value trees whose names and counts make reading slow. Each must be
// read or refused at once, without a crash.
namespace
{
using namespace solvanor::test;

// What "at once" allows beyond ten loads of an ordinary whole state timed beside it: a crafted shape the reader
// handles badly takes seconds, and a busy machine (the sanitizer build beside other tests) slows both alike.
constexpr double caseLimitMs = 100.0;
constexpr double ordinaryLoads = 10.0;

class CraftedState : public ProductModel
{
protected:
    /** Whether the manager loads or refuses the bytes at once, measured against a model of its own loading an ordinary
        whole state of every snapshot just before. A slow case is timed again, up to three times, so that one
        descheduling does not count. */
    ::testing::AssertionResult loadsAtOnce (const juce::MemoryBlock& bytes)
    {
        const auto timed = [] (SolvaneParamsManager& m, const juce::MemoryBlock& b)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            m.setStateInformation (b.getData(), (int) b.getSize());
            return juce::Time::getMillisecondCounterHiRes() - start;
        };

        double taken = 0.0, ordinary = 0.0;

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            ordinary = timed (beside.getManager(), ordinaryState);
            taken = timed (manager, bytes);

            if (taken < caseLimitMs + ordinaryLoads * ordinary)
                return ::testing::AssertionSuccess();
        }

        return ::testing::AssertionFailure() << taken << " ms, an ordinary whole state " << ordinary << " ms";
    }

private:
    ParamsTestProcessor beside;
    const juce::MemoryBlock ordinaryState = StateFixtures::toBytes (
        StateFixtures::tree ("SOLVANE_1_3_0", 32, [] (int, int id) { return juce::var (id == 85 ? 0.0 : 0.25); }));
};

std::string bytesOf (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// The text with `from` replaced once by `to`, which may be any bytes.
std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;

    if (at != std::string::npos)
        text.replace (at, from.size(), to);

    return text;
}

// The container of the oldest form around any bytes; without the closing zero the text ends
// where the block does.
std::string xmlContainer (const std::string& text, bool closingZero = true)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());

    if (closingZero)
        out.writeByte (0);

    return bytesOf (out.getMemoryBlock());
}

// A whole state of the current form whose row 0 differs from the one loaded before each case, with
// one property of entry 7 set to a text of the given bytes (a value tree holds it with its zero).
std::string treeWithText (const char* property, const std::string& text)
{
    const std::string placeholder (text.size(), '~');
    auto root = StateFixtures::tree ("SOLVANE_1_3_0", 1, [] (int, int id) { return juce::var (id == 85 ? 0.0 : (double) (id % 2)); });
    root.getChild (0).getChild (7).setProperty (property, juce::String (placeholder), nullptr);
    return replaced (bytesOf (StateFixtures::toBytes (root)), placeholder, text);
}

// A whole state of the current form that differs from each case's whole state.
std::string otherState()
{
    return bytesOf (StateFixtures::toBytes (
        StateFixtures::tree ("SOLVANE_1_3_0", 1, [] (int, int id) { return juce::var (id == 85 ? 0.0 : (double) ((id + 1) % 2)); })));
}
} // namespace

TEST_F (CraftedState, ClosingTagsHiddenFromTheDepthCheckNeverReachTheParser)
{
    for (const auto& shape : CraftedStates::deepXmlShapes (100000))
    {
        SCOPED_TRACE (shape.name);
        EXPECT_FALSE (LegacyXmlState::isShallowEnoughToParse (shape.text));

        const auto before = manager.getPreset().snapshots;
        EXPECT_TRUE (loadsAtOnce (StateFixtures::xmlBlob (shape.text)));
        EXPECT_EQ (manager.getPreset().snapshots, before);
    }
}

TEST_F (CraftedState, OldestFormWithCommentsCdataAndInstructionsIsStillRead)
{
    // The same markup where it is harmless: the parser skips it, and so must the check.
    const auto document = StateFixtures::oldestFormXml ({ { 19, "0.1" } });
    const auto body = document.fromFirstOccurrenceOf ("?>", false, false);
    const auto text = "<?xml version=\"1.0\"?><!-- </a></b> --><?note </c>?>"
                      + body.replace ("<Preset presetNo=\"0\">",
                                      "<Preset note=\"</d>\" presetNo=\"0\"><![CDATA[</e></f>]]>");
    ASSERT_TRUE (LegacyXmlState::isShallowEnoughToParse (text));

    manager.setStateInformation (StateFixtures::xmlBlob (text).getData(), (int) StateFixtures::xmlBlob (text).getSize());
    EXPECT_FLOAT_EQ (manager.getParamValue (19), -10.0f);
}

TEST_F (CraftedState, ValueTreesWithManyOrLongNamesAreReadOrRefusedAtOnce)
{
    for (const auto& shape : CraftedStates::slowTreeShapes())
    {
        SCOPED_TRACE (shape.name + " (" + juce::String ((int) shape.bytes.getSize()) + " bytes)");
        EXPECT_TRUE (loadsAtOnce (shape.bytes));
    }

    settle();
}

// Bytes that are not UTF-8 where a state holds text. JUCE's text functions trust their input: a lead
// byte without its continuation bytes makes them step over the end of the text, past the block
// when the text ends with it. Each such state is refused whole and leaves the model as it was;
// the same state with well-formed text, non-ASCII included, loads.
TEST_F (CraftedState, TextThatIsNotUtf8IsRefusedWhole)
{
    struct Case
    {
        const char* name;
        std::string damaged;
        std::string whole; // the same state with well-formed text, or nothing
    };

    const auto document = StateFixtures::oldestFormXml ({ { 19, "0.1" } }).toStdString();
    const auto withNote = [&] (const std::string& note)
    {
        return xmlContainer (replaced (document, "presetNo=\"0\"", "presetNo=\"0\" note=\"" + note + "\""));
    };

    // The fuzz test's find: 29 bytes ending in 0xFF, no closing zero.
    const std::string fuzzFind ("\x56\x43\x32\x21\x15\x00\x00\x00<?" "?><0><s 9=\"\xff\"/></>\xff", 29);

    CraftedStates::TreeWriter textAtTheEnd;
    textAtTheEnd.type ("SOLVANE_1_3_0");
    textAtTheEnd.count (1);
    textAtTheEnd.name ("VALUE");
    textAtTheEnd.count (2);        // a marker and one byte of text
    textAtTheEnd.out.writeByte (5);
    textAtTheEnd.out.writeByte ((char) 0xf0); // a lead byte, and the block ends

    const Case cases[] = {
        { "oldest form: the fuzz test's 29 bytes", fuzzFind, {} },
        { "oldest form: 0xFF in an attribute", withNote ("\xff"), withNote ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e") },
        { "oldest form: a lone continuation byte", withNote ("\x80"), withNote ("\xc2\x80") },
        { "oldest form: an overlong '<'", withNote ("\xc0\xbc"), withNote ("&lt;") },
        { "oldest form: a surrogate", withNote ("\xed\xa0\x80"), withNote ("\xed\x9f\xbf") },
        { "oldest form: above U+10FFFF", withNote ("\xf4\x90\x80\x80"), withNote ("\xf4\x8f\xbf\xbf") },
        { "oldest form: a sequence the block's end cuts", xmlContainer (document + "\xe2\x82", false),
          xmlContainer (document + "\xe2\x82\xac", false) },
        { "value tree: 0xFF in a name", treeWithText ("NAME", "caf\xff"), treeWithText ("NAME", "caf\xc3\xa9") },
        { "value tree: an id as text with a lead byte", treeWithText ("PARAM_ID", "7\xf0"), treeWithText ("PARAM_ID", "7") },
        { "value tree: a lead byte the block's end cuts", bytesOf (textAtTheEnd.bytes()), {} },
    };

    const auto load = [this] (const std::string& bytes)
    {
        // A block of exactly the state's size, so that the address sanitizer sees a read past it.
        juce::HeapBlock<char> block (bytes.size());
        std::copy (bytes.begin(), bytes.end(), block.get());
        manager.setStateInformation (block.get(), (int) bytes.size());
        settle();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        load (otherState());
        const auto before = capture();

        load (c.damaged);
        EXPECT_TRUE (capture() == before) << "the damaged state was refused";

        if (! c.whole.empty())
        {
            load (c.whole);
            EXPECT_FALSE (capture() == before) << "the whole state loads";
        }
    }
}

// Text after a processing instruction inside the root: the parser skips an instruction only where
// it skips white space, and to read the text it goes back before the instruction, stops at its '<'
// and starts again, for ever. Such a state is refused at once and changes nothing; the same
// document without the instruction loads.
TEST_F (CraftedState, TextAfterAnInstructionInsideTheRootIsRefusedAtOnce)
{
    struct Case
    {
        const char* name;
        juce::String damaged, whole;
    };

    const auto document = StateFixtures::oldestFormXml ({ { 19, "0.1" } });
    const auto inPreset = [&] (const juce::String& markup)
    {
        return document.replace ("<Preset presetNo=\"0\">", "<Preset presetNo=\"0\">" + markup);
    };

    const Case cases[] = {
        { "text right after it", inPreset ("<?p?>x"), inPreset ("x") },
        { "white space, a comment and an instruction between", inPreset ("<?p?> <!-- c --><?q?> x"), inPreset (" <!-- c --> x") },
        { "text on both sides", inPreset ("x<?p?>y"), inPreset ("xy") },
        // The fuzz test's find: a header copied into the root, before a tag that lost its '<'.
        { "a header inside the root",
          StateFixtures::oldestFormXml ({ { 0, "2.5" }, { 7, "0.5" }, { 19, "0.1" } })
              .replace ("<Preset presetNo=\"1\">", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\nPreset presetNo=\"1\">"),
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto other = otherState();
        manager.setStateInformation (other.data(), (int) other.size());
        settle();
        const auto before = capture();

        // A text the check lets through would never come back from the load.
        if (LegacyXmlState::isShallowEnoughToParse (c.damaged))
        {
            ADD_FAILURE() << "the check lets the text through to the parser";
            continue;
        }

        EXPECT_TRUE (loadsAtOnce (StateFixtures::xmlBlob (c.damaged)));
        settle();
        EXPECT_TRUE (capture() == before) << "the damaged state was refused";

        if (c.whole.isNotEmpty())
        {
            const auto whole = StateFixtures::xmlBlob (c.whole);
            manager.setStateInformation (whole.getData(), (int) whole.getSize());
            settle();
            EXPECT_FALSE (capture() == before) << "the whole state loads";
        }
    }
}

// Element and attribute names in the oldest form. JUCE's parser reads a name from letters, digits,
// '_', ':', '-' and '.', and asserts on one that juce::XmlElement::isValidXmlName refuses (a first
// character that is a digit, '-' or '.'). JUCE never writes such a name: the state is refused whole
// and changes nothing. Names JUCE writes load as before; non-ASCII names, which JUCE would take,
// stay refused as before.
TEST_F (CraftedState, NamesThatJuceRefusesNeverReachTheParser)
{
    struct Case
    {
        const char* name; // UTF-8
        bool admitted;
    };

    const Case cases[] = {
        { "9a", false }, { "0", false }, { "1_2", false },
        { "-a", false }, { "-", false },
        { ".a", false }, { ".", false },
        { "a9", true }, { "a-b.c", true }, { "_a", true }, { ":a", true }, { "a:b", true }, { "Z", true },
        { "paramNo_3", true },
        { "\xc3\xa9t\xc3\xa9", false }, { "a\xc3\xa9", false }, { "a\xc2\xb7", false },
    };

    const auto document = StateFixtures::oldestFormXml ({ { 19, "0.1" } });
    const auto other = otherState();
    JuceAssertionWatch juceAssertions; // they fire in debug builds only

    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.name);

        // Among ASCII names the check's rule is JUCE's own.
        if (juce::CharPointer_ASCII::isValidString (c.name, 1000))
        {
            EXPECT_EQ (juce::XmlElement::isValidXmlName (name), c.admitted) << c.name;
        }

        const std::pair<const char*, juce::String> placements[] = {
            { "element", document.replace ("<Preset presetNo=\"0\">", "<Preset presetNo=\"0\"><" + name + "/>") },
            { "attribute", document.replace ("<Preset presetNo=\"0\">", "<Preset " + name + "=\"1\" presetNo=\"0\">") },
        };

        for (const auto& [where, text] : placements)
        {
            SCOPED_TRACE (juce::String (where) + " named " + name);
            EXPECT_EQ (LegacyXmlState::isShallowEnoughToParse (text), c.admitted);

            manager.setStateInformation (other.data(), (int) other.size());
            settle();
            const auto before = capture();

            const auto bytes = StateFixtures::xmlBlob (text);
            const auto assertionsBefore = juceAssertions.count();
            manager.setStateInformation (bytes.getData(), (int) bytes.getSize());
            settle();
            EXPECT_EQ (juceAssertions.count(), assertionsBefore) << juceAssertions.last();

            if (c.admitted)
            {
                EXPECT_FALSE (capture() == before) << "the state loads";
            }
            else
            {
                EXPECT_TRUE (capture() == before) << "the state was refused";
            }
        }
    }
}
