/*
 * Checks LegacyValues::translate, which maps an id and an old stored value to the value used
 * today, and LegacyValues::defaultValue, which gives the old default for an id. One table of cases
 * probes both sides of each boundary for switches, stepped levels, clamped frequencies, gain and
 * bandwidth steps, and ids whose values pass through unchanged. A further test feeds NaN,
 * infinities and out-of-range floats to every id from -1 to 86 and relies on the sanitizers to
 * report any fault.
 */
#include "params/LegacyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Old value of step n, so step (0) is 0 and step (255) is 1; for example step (58) = 58 / 255 ≈
// 0.22745, the old default checked below for id 3.
float step (int n) { return (float) n / 255.0f; }
} // namespace

TEST (LegacyValues, TranslatesEachKindOfControlAtItsEdges)
{
    // One row: the id, the stored old value, and the translation expected within EXPECT_FLOAT_EQ's
    // tolerance.
    struct Case
    {
        int id;
        float oldValue;
        float expected;
    };

    // Rows come in neighbouring pairs around an edge. For example, id 9 gives 0 at step (155) but
    // 1 at step (156), and id 0 gives 0 at 0.49 but 2 at 0.5.
    const Case cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 0.49f, 0.0f }, { 0, 0.5f, 2.0f }, { 0, 0.99f, 2.0f }, { 0, 1.0f, 1.0f },
        { 1, 0.5f, 0.0f }, { 1, 0.51f, 1.0f }, { 48, 1.5f, 2.0f }, { 84, 1.0f, 1.0f },     // switches, halves to even
        { 3, 0.0f, -10.0f }, { 3, step (58), 0.0f }, { 3, 1.0f, 10.0f },                   // out level, truncated step
        { 7, 0.0f, 10.0f }, { 7, step (38), 240.0f }, { 7, 1.0f, 240.0f },                 // HPF frequency, clamped
        { 9, step (155), 0.0f }, { 9, step (100), 0.0f }, { 9, step (156), 1.0f }, { 9, 1.0f, 100.0f },
        { 13, 0.0f, 2000.0f }, { 13, 0.12f, 38000.0f }, { 13, 1.0f, 38000.0f },
        { 17, 0.0f, 22.0f }, { 17, 1.0f, 475.0f }, { 42, 1.0f, 23064.0f },
        { 19, step (0), -15.0f }, { 19, step (25), -10.0f }, { 20, step (26), -9.9f },   // gain
        { 27, step (125), 0.0f }, { 35, step (225), 10.0f }, { 43, step (226), 10.2f },
        { 44, step (250), 15.0f }, { 44, 1.0f, 15.0f },
        { 21, 0.06f, 1.6f }, { 46, 1.0f, 10.0f },                                           // bandwidth
        { 49, step (100), 10.0f }, { 58, 1.0f, 10.0f },
        { 53, step (3), 100.0f }, { 59, step (9), 28000.0f }, { 63, step (2), 20000.0f },
        { 61, step (227), 0.0f }, { 61, step (228), 0.0f }, { 62, step (229), 0.3f }, { 62, 1.0f, 10.0f }, // hi cut
        { 85, 0.7f, 0.7f }, { -1, 0.3f, 0.3f }, { 86, 2.0f, 2.0f },                        // passed through
    };

    for (const auto& c : cases)
    {
        // Makes a failing row report its id and old value, since every row runs through the same
        // assertion.
        SCOPED_TRACE (testing::Message() << "id " << c.id << " old " << c.oldValue);
        EXPECT_FLOAT_EQ (LegacyValues::translate (c.id, c.oldValue), c.expected);
    }
}

TEST (LegacyValues, OldDefaultsFollowThePosition)
{
    EXPECT_FLOAT_EQ (LegacyValues::defaultValue (3), 0.22745098f);
    EXPECT_FLOAT_EQ (LegacyValues::defaultValue (10), 0.6078f);
    EXPECT_FLOAT_EQ (LegacyValues::defaultValue (62), 0.89411f);
    EXPECT_FLOAT_EQ (LegacyValues::defaultValue (66), 1.0f);

    // Ids without an old default, including negative ones and ids past 66, give exactly 0.
    for (int position : { 0, 67, 85, -3 })
        EXPECT_EQ (LegacyValues::defaultValue (position), 0.0f) << position;

    // These old defaults sit on the steps of today's defaults.
    EXPECT_FLOAT_EQ (LegacyValues::translate (3, LegacyValues::defaultValue (3)), 0.0f);
    EXPECT_FLOAT_EQ (LegacyValues::translate (9, LegacyValues::defaultValue (9)), 0.0f);
    EXPECT_FLOAT_EQ (LegacyValues::translate (19, LegacyValues::defaultValue (19)), 0.0f);
    EXPECT_FLOAT_EQ (LegacyValues::translate (61, LegacyValues::defaultValue (61)), 0.0f);
    // Id 17's old default lands on 132, the same value ParamDataTest expects as today's default
    // for id 17.
    EXPECT_FLOAT_EQ (LegacyValues::translate (17, LegacyValues::defaultValue (17)), 132.0f);
}

TEST (LegacyValues, AnyFloatTranslatesWithoutLeavingTheTables)
{
    // Values no stored setting should hold: non-finite values, huge values of both signs, a value
    // just below 0 and one far above 1.
    const float awkward[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, -0.01f, 7.5f };

    for (int id = -1; id <= 86; ++id)
        for (auto v : awkward)
            (void) LegacyValues::translate (id, v); // the sanitizers catch any index or conversion fault

    // A huge value clamps to the same ends as 1.0 and 0.0 do in the case table (240 and 10).
    EXPECT_FLOAT_EQ (LegacyValues::translate (7, 1e30f), 240.0f);
    EXPECT_FLOAT_EQ (LegacyValues::translate (7, -1e30f), 10.0f);
    // NaN on id 17 gives 22, the same result the case table expects from 0.0.
    EXPECT_FLOAT_EQ (LegacyValues::translate (17, std::numeric_limits<float>::quiet_NaN()), 22.0f);
}
