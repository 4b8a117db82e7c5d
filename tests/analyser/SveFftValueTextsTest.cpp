/*
 * Checks the text conversions of the analyser's speed, zoom and slope knobs. Each parser turns
 * typed text into a knob value or nullopt, each formatter gives the shown text with its unit, and
 * slope text read back yields the value it was made from. The cases go through a plain function
 * pointer, so one loop covers every parser.
 */
#include <analyser/SveFftValueTexts.h>

#include <gtest/gtest.h>

namespace
{
using Parser = std::optional<double> (*) (const juce::String&);

struct TypedCase
{
    const char* knob;
    Parser parse;
    const char* typed;
    std::optional<double> expected;
};

TEST (SveFftValueTexts, TypedTextGivesTheKnobsValue)
{
    // Zoom comes back negative whatever sign is typed. Slope is clipped to ±6, so 9 gives 6 and -9
    // gives -6, and a comma works as the decimal point ("2,5" → 2.5). Speed reads percent with or
    // without the sign or a space.
    const TypedCase cases[] = {
        { "speed", &SveFftValueTexts::speedFromText, "50", 0.5 },
        { "speed", &SveFftValueTexts::speedFromText, "50%", 0.5 },
        { "speed", &SveFftValueTexts::speedFromText, "75 %", 0.75 },
        { "speed", &SveFftValueTexts::speedFromText, "fast", std::nullopt },
        { "zoom", &SveFftValueTexts::zoomFromText, "60", -60.0 },
        { "zoom", &SveFftValueTexts::zoomFromText, "-60", -60.0 },
        { "zoom", &SveFftValueTexts::zoomFromText, "60 dB", -60.0 },
        { "zoom", &SveFftValueTexts::zoomFromText, "150", -150.0 },
        { "zoom", &SveFftValueTexts::zoomFromText, "90.0 dB", -90.0 },
        { "zoom", &SveFftValueTexts::zoomFromText, "loud", std::nullopt },
        { "slope", &SveFftValueTexts::slopeFromText, "9", 6.0 },
        { "slope", &SveFftValueTexts::slopeFromText, "-9 dB", -6.0 },
        { "slope", &SveFftValueTexts::slopeFromText, "-3", -3.0 },
        { "slope", &SveFftValueTexts::slopeFromText, "2,5", 2.5 },
        { "slope", &SveFftValueTexts::slopeFromText, "x", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " \"" + c.typed + "\"");
        const auto v = c.parse (c.typed);
        // Both sides must agree on having a value before the near check, which dereferences both
        // optionals.
        ASSERT_EQ (v.has_value(), c.expected.has_value());

        if (v)
        {
            EXPECT_NEAR (*v, *c.expected, 1e-6);
        }
    }
}

TEST (SveFftValueTexts, ValuesShowWithTheirUnits)
{
    EXPECT_EQ (SveFftValueTexts::speedToText (0.75), "75%");
    EXPECT_EQ (SveFftValueTexts::speedToText (0.5), "50%");
    EXPECT_EQ (SveFftValueTexts::speedToText (0.0), "0%");
    EXPECT_EQ (SveFftValueTexts::slopeToText (-3.0), "-3.0 dB/oct.");
    EXPECT_EQ (SveFftValueTexts::slopeToText (0.0), "0.0 dB/oct.");
    EXPECT_EQ (SveFftValueTexts::zoomToText (-90.0), "90.0 dB");
}

TEST (SveFftValueTexts, WhatTheSlopeKnobShowsReadsBack)
{
    for (double v : { -6.0, -3.0, -0.5, 0.0, 1.2, 6.0 })
    {
        SCOPED_TRACE (v);
        const auto shown = SveFftValueTexts::slopeToText (v);
        const auto back = SveFftValueTexts::slopeFromText (shown);
        ASSERT_TRUE (back.has_value()) << shown;
        EXPECT_NEAR (*back, v, 1e-6);
    }
}
} // namespace
