/*
 * Checks the value-box text helpers. Fixed-decimal text follows the float's stored value,
 * whole-number and unit texts round halves to even, and the high-boost bandwidth text names its
 * two ends and writes the value it settled on into a float the caller holds.
 */
#include <chart/ValueBoxTexts.h>

#include <gtest/gtest.h>

TEST (ValueBoxTexts, DecimalsAreTheTruncatedRoundingOfTheFloatInDouble)
{
    struct Case
    {
        float x;
        int decimals;
        const char* text;
    };

    // Each case rounds the float after widening it to double, so the float's stored value decides
    // the digit. -0.04f keeps its minus sign as "-0.0", and 9.99f carries into a new digit as
    // "10.0".
    for (auto c : { Case { 0.955f, 2, "0.95" }, // 0.955f lies just below 0.955
                    Case { 0.96f, 2, "0.96" },
                    Case { 1.235f, 2, "1.24" },
                    Case { -0.04f, 1, "-0.0" },
                    Case { -3.45f, 1, "-3.5" },
                    Case { 0.0f, 1, "0.0" },
                    Case { 15.0f, 1, "15.0" },
                    Case { 2.0f, 1, "2.0" },
                    Case { 9.99f, 1, "10.0" },
                    Case { 23.064f, 2, "23.06" } })
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (ValueBoxTexts::decimal (c.x, c.decimals), c.text);
    }
}

TEST (ValueBoxTexts, IntegersRoundHalvesToEven)
{
    // 2.5 and 3.5 both lie halfway, and each goes to the even neighbour: 2 and 4.
    EXPECT_EQ (ValueBoxTexts::integer (2.5), "2");
    EXPECT_EQ (ValueBoxTexts::integer (3.5), "4");
    EXPECT_EQ (ValueBoxTexts::integer (-7.6), "-8");
    EXPECT_EQ (ValueBoxTexts::wholeKilohertz (2000.0f), "2 kHz");
    EXPECT_EQ (ValueBoxTexts::hertz (120.0f), "120 Hz");
}

TEST (ValueBoxTexts, HighBoostBandwidthNamesItsEnds)
{
    // held starts at -1, which none of the calls below produce, so each check after a call sees
    // that call's write.
    float held = -1.0f;
    EXPECT_EQ (ValueBoxTexts::highBoostBandwidth (0.0f, held), "SHARP");
    EXPECT_EQ (held, 0.0f);
    EXPECT_EQ (ValueBoxTexts::highBoostBandwidth (10.0f, held), "BROAD");
    EXPECT_EQ (held, 10.0f);
    // 0.04 is not exactly 0, yet it still shows the sharp end's name rather than a number.
    EXPECT_EQ (ValueBoxTexts::highBoostBandwidth (0.04f, held), "SHARP");
    // A value between the ends is shown with one decimal and a bandwidth suffix, and it is written
    // back unchanged.
    EXPECT_EQ (ValueBoxTexts::highBoostBandwidth (2.0f, held), "2.0 BW");
    EXPECT_EQ (held, 2.0f);
}
