#include <params/ParamRanges.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
double snap (int id, double value)
{
    return ParamRanges::snapToLegalValue (ParamRanges::getRangeForParam (id), value);
}

struct SnapCase
{
    int id;
    double value;
    double expected;
};
} // namespace

TEST (StepRanges, SnapToTheNearestStepWithTiesGoingUp)
{
    const std::vector<SnapCase> cases {
        { 19, 10.1, 10.2 },       // 101 is no step: 100 and 102 are as near, the upper wins
        { 19, -10.1, -10.0 },
        { 3, -1.1, -1.0 },        // -11 is no step of the output level
        { 7, 13.5, 15.0 },        // rounds to 14, between 12 and 15
        { 7, 12.5, 12.0 },        // halves go to the even neighbour first
        { 41, 23000.0, 23064.0 },
        { 41, 23064.0, 23064.0 },
        { 17, 5.0, 22.0 },
        { 17, 1000.0, 475.0 },
        { 17, 131.7, 132.0 },
        { 33, 2000.0, 1998.0 },
        { 41, 7000.0, 7026.0 },
        { 13, 24000.0, 25000.0 }, // 24 kHz lies between 23 and 25: tie goes up
        { 21, 3.0, 2.8 },
        { 61, 0.5, 0.7 },        // 5 lies midway between 3 and 7
        { 9, 37.4, 37.0 },
        { 0, 1.6, 2.0 },
        { 1, 0.3, 0.3 },          // switches are continuous
    };

    for (const auto& c : cases)
        EXPECT_NEAR (snap (c.id, c.value), c.expected, 1e-9) << "id " << c.id << " value " << c.value;
}

// A typed number beyond a float or a double arrives as an infinity: above the range it is the top, below it the
// bottom, in ranges over step tables, with an interval, and plain; NaN is no value and gives the start.
TEST (StepRanges, ValuesBeyondTheEndsSnapToThoseEndsAndNaNToTheStart)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto largestFloat = (double) std::numeric_limits<float>::max();

    for (int id = 0; id <= 85; ++id)
    {
        SCOPED_TRACE (id);
        const auto range = ParamRanges::getRangeForParam (id);
        const auto top = snap (id, range.end);
        const auto bottom = snap (id, range.start);

        EXPECT_EQ (snap (id, inf), top);
        EXPECT_EQ (snap (id, largestFloat), top);
        EXPECT_EQ (snap (id, -inf), bottom);
        EXPECT_EQ (snap (id, -largestFloat), bottom);
        EXPECT_EQ (snap (id, nan), range.start);
    }
}

TEST (StepRanges, PositionsOfInfinitiesAreTheEnds)
{
    const auto inf = std::numeric_limits<double>::infinity();

    for (int id : { 3, 7, 13, 17, 19, 21, 33, 57, 61 })
    {
        SCOPED_TRACE (id);
        const auto range = ParamRanges::getRangeForParam (id);
        EXPECT_EQ (range.convertTo0to1 (inf), 1.0);
        EXPECT_EQ (range.convertTo0to1 (-inf), 0.0);
        EXPECT_EQ (range.convertFrom0to1 (inf), range.end);
        EXPECT_EQ (range.convertFrom0to1 (-inf), range.start);
    }
}

TEST (StepRanges, PositionsAreLinearInValueAndClamped)
{
    const auto eq1 = ParamRanges::getRangeForParam (17);
    EXPECT_DOUBLE_EQ (eq1.convertFrom0to1 (0.5), 248.5);
    EXPECT_DOUBLE_EQ (eq1.snapToLegalValue (eq1.convertFrom0to1 (0.5)), 248.0);
    EXPECT_DOUBLE_EQ (eq1.convertTo0to1 (22.0), 0.0);
    EXPECT_DOUBLE_EQ (eq1.convertTo0to1 (1000.0), 1.0);

    const auto gain = ParamRanges::getRangeForParam (27);
    EXPECT_DOUBLE_EQ (gain.start, -15.0);
    EXPECT_DOUBLE_EQ (gain.end, 15.0);
    EXPECT_DOUBLE_EQ (gain.convertTo0to1 (0.0), 0.5);

    const auto lpf = ParamRanges::getRangeForParam (14);
    EXPECT_DOUBLE_EQ (lpf.start, 2000.0);
    EXPECT_DOUBLE_EQ (lpf.end, 38000.0);
}

TEST (StepRanges, PlainRangesForIdsWithoutTables)
{
    for (int id : { 1, 2, 5, 48, 65, 70, 84, 85, 86, -1 })
    {
        const auto range = ParamRanges::getRangeForParam (id);
        EXPECT_EQ (range.start, 0.0) << id;
        EXPECT_EQ (range.end, 1.0) << id;
        EXPECT_EQ (range.interval, 0.0) << id;
        EXPECT_EQ (range.skew, 1.0) << id;
    }

    const auto mode = ParamRanges::getRangeForParam (0);
    EXPECT_EQ (mode.end, 2.0);
    EXPECT_EQ (mode.interval, 1.0);

    const auto resonance = ParamRanges::getRangeForParam (10);
    EXPECT_EQ (resonance.end, 100.0);
    EXPECT_EQ (resonance.interval, 1.0);
}
