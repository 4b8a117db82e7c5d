#include <lookandfeel/IsFormattedToNumber.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ParseCase
{
    const char* text;
    const char* unit;
    bool accepted;
    const char* result; // the text afterwards
};

void PrintTo (const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" unit \"" << c.unit << '"';
}

class TypedValues : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (TypedValues, BecomePlainNumbersOrAreRefused)
{
    const auto& c = GetParam();
    juce::String text (c.text);

    EXPECT_EQ (isFormattedToNumber (text, c.unit), c.accepted);
    EXPECT_EQ (text, juce::String (c.result));
}

INSTANTIATE_TEST_SUITE_P (
    UnitsSuffixesAndOperations, TypedValues,
    ::testing::Values (
        // units and the suffixes that scale into them
        ParseCase { "2,5 kHz", "Hz", true, "2500" },
        ParseCase { "2.5k", "Hz", false, "2.5k" },
        ParseCase { "2.5 kHz", "Hz", true, "2500" },
        ParseCase { "2500", "Hz", true, "2500" },
        ParseCase { " 440 HZ ", "Hz", true, "440" },
        ParseCase { "0.3s", "ms", true, "300" },
        ParseCase { "5 ms", "ms", true, "5" },
        ParseCase { "2b", "dB", true, "20" },
        ParseCase { "-3 dB", "dB", true, "-3" },
        ParseCase { "khz", "Hz", false, "" },
        // plain numbers, decimal comma
        ParseCase { "1,5", "", true, "1.5" },
        ParseCase { "-5", "", true, "-5" },
        ParseCase { "", "", false, "" },
        ParseCase { "   ", "", false, "" },
        // one operation, two decimals
        ParseCase { "10/4", "", true, "2.50" },
        ParseCase { "10:4", "", true, "2.50" },
        ParseCase { "10/0", "", true, "1000" },
        ParseCase { "10/", "", true, "1000" },
        ParseCase { "3*2.5", "", true, "7.50" },
        ParseCase { "1.5+2.5", "", true, "4.00" },
        ParseCase { "1.5-2", "", true, "-0.50" },
        ParseCase { "-5-3", "", true, "-8.00" },
        ParseCase { "2*-3", "", true, "-6.00" },
        // a sign after an operator belongs to the operand, not to a second operation
        ParseCase { "2-+3", "", true, "-1.00" },
        ParseCase { "-+3", "", true, "-3" },
        ParseCase { "+-3", "", true, "-3" },
        ParseCase { "4/-2", "", true, "-2.00" },
        ParseCase { "2+-3", "", true, "-1.00" },
        ParseCase { "1k/2 Hz", "Hz", false, "1k/2" },
        ParseCase { "1/2 kHz", "Hz", true, "500.00" },
        // refused characters and repeats
        ParseCase { "1.5-2.5", "", false, "1.5-2.5" },
        ParseCase { "5--3", "", false, "5--3" },
        ParseCase { "1+2+3", "", false, "1+2+3" },
        ParseCase { "1..5", "", false, "1..5" },
        ParseCase { "1.5.2", "", false, "1.5.2" },
        ParseCase { "1e3", "", false, "1e3" },
        ParseCase { "abc", "", false, "abc" },
        // more than one operation is refused rather than half evaluated
        ParseCase { "1+2*3", "", false, "1+2*3" },
        ParseCase { "1*2-3", "", false, "1*2-3" },
        ParseCase { "8/2+1", "", false, "8/2+1" },
        ParseCase { "1-2-3", "", false, "1-2-3" },
        // no digit at all is not a number
        ParseCase { "*", "", false, "*" },
        ParseCase { ".", "", false, "." },
        ParseCase { "-", "", false, "-" },
        ParseCase { "+-", "", false, "+-" },
        ParseCase { "s", "ms", false, "" }));

juce::String nines (int count)
{
    return juce::String::repeatedString ("9", count);
}

// A number beyond a float (41 nines; pasted, 10,000) stands at the largest float of its sign, so every range
// takes it as above its top or below its bottom rather than reading an infinity.
TEST (TypedValues, NumbersBeyondAFloatStandAtTheLargestFloat)
{
    const auto largest = std::numeric_limits<float>::max();
    const std::vector<std::tuple<juce::String, const char*, float>> cases {
        { nines (41), "", largest },
        { nines (400), "", largest },
        { nines (10000), "", largest },
        { "99999*" + nines (36), "", largest },
        { nines (36) + " kHz", "Hz", largest },
        { nines (41) + "+1", "", largest },
        { nines (41) + "/2", "", largest },
        { "-" + nines (41), "", -largest },
        { "1-" + nines (41), "dB", -largest },
        { "-" + nines (400) + "*2 %", "%", -largest },
    };

    for (const auto& [typed, unit, expected] : cases)
    {
        SCOPED_TRACE (typed.substring (0, 60) + " unit " + unit);
        auto text = typed;
        ASSERT_TRUE (isFormattedToNumber (text, unit));
        const auto value = (float) text.getDoubleValue();
        EXPECT_TRUE (std::isfinite (value)) << text;
        EXPECT_NEAR (value, expected, 1.0e-5f * largest) << text;
    }
}

// Arithmetic that comes out as no number is refused like text that is no number: the text stays as typed
// (lower-cased, stripped of unit and spaces) and no caller reads a value from it.
TEST (TypedValues, ResultsThatAreNoNumberAreRefused)
{
    const std::vector<std::pair<juce::String, const char*>> cases {
        { nines (41) + "*0", "" },
        { "0*" + nines (400), "" },
        { nines (41) + "-" + nines (41), "" },
        { "-" + nines (41) + "+" + nines (41), "" },
        { nines (41) + "/" + nines (41), "" },
        { nines (400) + ":-" + nines (400), "" },
        { nines (41) + "*0 %", "%" },
    };

    for (const auto& [typed, unit] : cases)
    {
        SCOPED_TRACE (typed.substring (0, 60) + " unit " + unit);
        auto text = typed;
        EXPECT_FALSE (isFormattedToNumber (text, unit));
        EXPECT_EQ (text, typed.upToFirstOccurrenceOf (" ", false, false));
    }
}
} // namespace
