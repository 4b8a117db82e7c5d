#include "params/Utf8Check.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <string>

namespace
{
// Checks the bytes in a block of exactly their size, so that the address sanitizer sees a read past it.
bool check (const std::string& bytes)
{
    juce::HeapBlock<char> block (juce::jmax ((size_t) 1, bytes.size()));
    std::copy (bytes.begin(), bytes.end(), block.get());
    return Utf8Check::isWellFormed (block.get(), bytes.size());
}
} // namespace

// The edges of each range RFC 3629 allows, and the first value beyond each.
TEST (Utf8Check, AcceptsExactlyTheWellFormedSequences)
{
    struct Case
    {
        std::string bytes;
        bool wellFormed;
    };

    const Case cases[] = {
        { "", true },
        { "plain <ascii/> \x7f", true },
        { "\xc2\x80", true },                 // U+0080
        { "\xdf\xbf", true },                 // U+07FF
        { "\xe0\xa0\x80", true },             // U+0800
        { "\xed\x9f\xbf", true },             // U+D7FF
        { "\xee\x80\x80", true },             // U+E000
        { "\xef\xbf\xbf", true },             // U+FFFF
        { "\xf0\x90\x80\x80", true },         // U+10000
        { "\xf4\x8f\xbf\xbf", true },         // U+10FFFF
        { "\x80", false },                    // a continuation byte alone
        { "\xbf", false },
        { "\xc0\x80", false },                // overlong forms
        { "\xc1\xbf", false },
        { "\xe0\x9f\xbf", false },
        { "\xf0\x8f\xbf\xbf", false },
        { "\xed\xa0\x80", false },            // surrogates
        { "\xed\xbf\xbf", false },
        { "\xf4\x90\x80\x80", false },        // above U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\xfe", false },
        { "\xff", false },
        { "\xe2\x82", false },                // cut by the end
        { "\xf0\x9d\x84", false },
        { "\xe2\x41\xac", false },            // a second byte that does not continue
        { "\xe2\x82\x41", false },            // a third one
        { std::string ("\xe2\x00\xac", 3), false }, // cut by a zero
        { std::string ("ok\0\xff", 4), true },      // what follows the first zero is not text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.bytes.data(), (int) c.bytes.size()));
        EXPECT_EQ (check (c.bytes), c.wellFormed);
        EXPECT_EQ (check ("text " + c.bytes + " text"), c.wellFormed) << "inside a text";
    }
}

TEST (Utf8Check, ReadsNoFurtherThanItIsTold)
{
    const std::string text ("a\xe2\x82\xac", 4);
    EXPECT_TRUE (Utf8Check::isWellFormed (text.data(), 4));
    EXPECT_FALSE (Utf8Check::isWellFormed (text.data(), 3)) << "the euro sign's last byte lies beyond the count";
    EXPECT_TRUE (Utf8Check::isWellFormed (text.data(), 1));
    EXPECT_TRUE (Utf8Check::isWellFormed (nullptr, 0));
}
