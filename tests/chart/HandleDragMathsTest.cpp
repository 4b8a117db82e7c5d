/*
 * Tests HandleDragMaths: the functions that turn a dragged level into each passive section's knob
 * position, a chart position into a frequency and level, and a wheel delta into a new bandwidth or
 * range value. The tests call the functions directly with table values and compare within
 * tolerances. Two tests also pass the results through parameter ranges from SolvaneParamsManager,
 * as the end of a drag or wheel does, to show where out-of-range results land after snapping.
 */
#include <chart/HandleDragMaths.h>

#include <params/SolvaneParamsManager.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// One expected conversion: the section kind, the level in dB, a bandwidth used only by the high
// boost, and the knob position expected.
struct KnobCase
{
    const char* kind;
    float level;
    float bandwidth;
    float knob;
};

// Chooses the conversion by kind; any kind other than "HiB", "HiC" or "LoB" falls through to the
// low cut.
float knobFor (const KnobCase& c)
{
    const juce::String kind (c.kind);

    if (kind == "HiB")
        return HandleDragMaths::highBoostKnob (c.level, c.bandwidth);
    if (kind == "HiC")
        return HandleDragMaths::highCutKnob (c.level);
    if (kind == "LoB")
        return HandleDragMaths::lowBoostKnob (c.level);
    return HandleDragMaths::lowCutKnob (c.level);
}
} // namespace

TEST (HandleDragMaths, LevelsBecomeTheKnobPositionsOfEachPassiveSection)
{
    // The table brackets each branch change. High cut uses different branches at -0.1 and -0.05
    // dB. Low boost at 10.5 dB gives a slightly lower knob than at 10.495 dB. Some fits run past
    // 10 or below 0, as at 10.611 and -0.007.
    for (auto c : { KnobCase { "HiB", 0.0f, 0.0f, 0.0073f },
                    KnobCase { "HiB", 10.0f, 0.0f, 7.588f },
                    KnobCase { "HiB", 20.0f, 0.0f, 9.972f },
                    KnobCase { "HiB", 10.0f, 5.0f, 10.0f }, // beyond what a broad boost reaches: capped
                    KnobCase { "HiB", 15.0f, 5.0f, 10.0f },
                    KnobCase { "HiB", 20.0f, 5.0f, 10.0f },
                    KnobCase { "HiC", -0.1f, 0.0f, 0.610f }, // logarithmic branch
                    KnobCase { "HiC", -0.05f, 0.0f, 0.319f }, // linear branch
                    KnobCase { "HiC", 0.0f, 0.0f, 0.0f },
                    KnobCase { "HiC", -15.0f, 0.0f, 9.959f },
                    KnobCase { "LoB", 0.0f, 0.0f, -0.007f },
                    KnobCase { "LoB", 10.495f, 0.0f, 7.879f },
                    KnobCase { "LoB", 10.5f, 0.0f, 7.866f }, // the fits meet with a small step
                    KnobCase { "LoB", 15.0f, 0.0f, 10.611f },
                    KnobCase { "LoC", 0.0f, 0.0f, 0.015f },
                    KnobCase { "LoC", -10.822f, 0.0f, 7.914f },
                    KnobCase { "LoC", -20.0f, 0.0f, 10.760f } })
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.level) + " dB bw " + juce::String (c.bandwidth));
        // A 1e-3 tolerance, matching the three decimals given in the table.
        EXPECT_NEAR (knobFor (c), c.knob, 1e-3);
    }
}

TEST (HandleDragMaths, HighBoostGivesZeroWhereTheCircuitCannotReachTheLevel)
{
    // Far below the flat response the quadratic has no real root or only a negative one.
    EXPECT_EQ (HandleDragMaths::highBoostKnob (-20.0f, 0.0f), 0.0f);
    // A NaN level also gives 0 instead of passing NaN through.
    EXPECT_EQ (HandleDragMaths::highBoostKnob (std::numeric_limits<float>::quiet_NaN(), 3.0f), 0.0f);
    // Even a level far beyond reach keeps the knob at or below its top of 10.
    EXPECT_LE (HandleDragMaths::highBoostKnob (60.0f, 10.0f), 10.0f);
}

TEST (HandleDragMaths, KnobsBeyondTheTableSnapIntoItAtTheDragEnd)
{
    const auto loBoost = SolvaneParamsManager::getRangeForParam (49); // "PUL L lo boost"
    const auto loCut = SolvaneParamsManager::getRangeForParam (51); // "PUL L lo cut"

    // The fits give 10.611 and 10.760 at these levels, and snapping to the legal range brings both
    // back to 10. The slightly negative low boost at 0 dB snaps to 0.
    EXPECT_DOUBLE_EQ (loBoost.snapToLegalValue (HandleDragMaths::lowBoostKnob (15.0f)), 10.0);
    EXPECT_DOUBLE_EQ (loCut.snapToLegalValue (HandleDragMaths::lowCutKnob (-20.0f)), 10.0);
    EXPECT_DOUBLE_EQ (loBoost.snapToLegalValue (HandleDragMaths::lowBoostKnob (0.0f)), 0.0);
}

TEST (HandleDragMaths, ChartPositionsMapToFrequencyAndLevel)
{
    // Frequency is logarithmic in x: halfway across 10 Hz to 1000 Hz is the geometric mean,
    // sqrt(10 * 1000) = 100 Hz.
    EXPECT_NEAR (HandleDragMaths::frequencyForX (0.0, 800.0, 10.0, 40000.0), 10.0, 1e-9);
    EXPECT_NEAR (HandleDragMaths::frequencyForX (800.0, 800.0, 10.0, 40000.0), 40000.0, 1e-6);
    EXPECT_NEAR (HandleDragMaths::frequencyForX (400.0, 800.0, 10.0, 1000.0), 100.0, 1e-9);
    // Level is linear and falls as y grows: y 0 is the top of the range, y equal to the height is
    // the bottom, and halfway is 0 dB.
    EXPECT_DOUBLE_EQ (HandleDragMaths::levelForY (0.0, 300.0, -24.0, 24.0), 24.0);
    EXPECT_DOUBLE_EQ (HandleDragMaths::levelForY (150.0, 300.0, -24.0, 24.0), 0.0);
    EXPECT_DOUBLE_EQ (HandleDragMaths::levelForY (300.0, 300.0, -24.0, 24.0), -24.0);
}

TEST (HandleDragMaths, WheelScalesTheBandwidthByTenToThePowerOfThreeTenthsPerUnit)
{
    struct Case
    {
        float from, delta, to;
    };

    // Each unit of delta multiplies by 10^0.3, about 1.995, and the result stays within 0.1 to 10.
    // So 10 cannot grow and 0.1 cannot shrink. A 0.001 delta still moves by one percent. A start
    // of 0 becomes 0.1 and then 0.1995.
    for (auto c : { Case { 1.0f, 1.0f, 1.995f },
                    Case { 1.0f, -1.0f, 0.501f },
                    Case { 1.0f, 0.5f, 1.413f },
                    Case { 1.0f, 0.001f, 1.01f }, // the smallest step still moves it
                    Case { 1.0f, -0.001f, 0.99f },
                    Case { 10.0f, 1.0f, 10.0f },
                    Case { 0.1f, -1.0f, 0.1f },
                    Case { 0.0f, 1.0f, 0.1995f } }) // an out-of-range start is brought in first
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.delta));
        EXPECT_NEAR (HandleDragMaths::bandwidthAfterWheel (c.from, c.delta), c.to, 1e-3);
    }
}

TEST (HandleDragMaths, WheelMovesARangeValueByAtLeastATenth)
{
    const auto resonance = SolvaneParamsManager::getRangeForParam (9); // high-pass resonance, 0..100
    const auto bandwidth = SolvaneParamsManager::getRangeForParam (57); // high-boost bandwidth, 0..10

    // A whole unit of wheel moves 40 by 15 on the 0..100 resonance, up to 55 or down to 25. At the
    // top, 100 stays at 100.
    EXPECT_FLOAT_EQ ((float) resonance.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (resonance, 40.0f, 1.0f)), 55.0f);
    EXPECT_FLOAT_EQ ((float) resonance.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (resonance, 40.0f, -1.0f)), 25.0f);
    // A tiny wheel moves by the 0.15 minimum, which the resonance's whole steps round away.
    EXPECT_FLOAT_EQ ((float) resonance.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (resonance, 40.0f, 0.01f)), 40.0f);
    EXPECT_FLOAT_EQ ((float) resonance.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (resonance, 100.0f, 1.0f)), 100.0f);

    // On the 0..10 bandwidth the same unit moves by 1.5, and a tiny wheel still ends one 0.1 step
    // higher after snapping.
    EXPECT_NEAR (bandwidth.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (bandwidth, 5.0f, 1.0f)), 6.5, 1e-6);
    EXPECT_NEAR (bandwidth.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (bandwidth, 5.0f, 0.01f)), 5.1, 1e-6);
    // Moving down from 0 stays at the bottom of the range.
    EXPECT_NEAR (bandwidth.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (bandwidth, 0.0f, -1.0f)), 0.0, 1e-6);
}
