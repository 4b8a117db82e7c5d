/*
 * Checks SVE_LinearRamp through its public calls: each test sets a start value, a length in steps
 * and a target, then reads what next() and the state queries return.
 */
#include "processor/SVE_LinearRamp.h"

#include <gtest/gtest.h>

TEST (LinearRamp, MovesInEqualStepsAndEndsExactlyOnTarget)
{
    SVE_LinearRamp ramp (0.0);
    ramp.setLength (4);
    ramp.setTarget (1.0);

    // From 0 to 1 over 4 steps, each next() adds 1 / 4 = 0.25.
    EXPECT_DOUBLE_EQ (ramp.next(), 0.25);
    EXPECT_DOUBLE_EQ (ramp.next(), 0.5);
    EXPECT_DOUBLE_EQ (ramp.next(), 0.75);
    // EXPECT_EQ here, not EXPECT_DOUBLE_EQ: the last step must land on the target exactly.
    EXPECT_EQ (ramp.next(), 1.0);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 1.0);
}

TEST (LinearRamp, NewTargetRestartsFromTheValueReachedWithAFullLength)
{
    SVE_LinearRamp ramp (0.0);
    ramp.setLength (10);
    ramp.setTarget (1.0);

    for (int i = 0; i < 5; ++i)
        ramp.next();

    ASSERT_DOUBLE_EQ (ramp.getCurrent(), 0.5);
    ramp.setTarget (0.0);

    // From 0.5 to 0 over the full 10 steps, each step is 0.05, so 0.45 comes first.
    EXPECT_DOUBLE_EQ (ramp.next(), 0.45);
    for (int i = 0; i < 8; ++i)
        ramp.next();
    EXPECT_TRUE (ramp.isRamping()) << "a restarted ramp lasts its full length";
    EXPECT_EQ (ramp.next(), 0.0);
}

TEST (LinearRamp, TargetWithinOneMillionthIsTakenAtOnce)
{
    SVE_LinearRamp ramp (0.5);
    ramp.setTarget (0.5 + 5.0e-7);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.getCurrent(), 0.5 + 5.0e-7);
}

TEST (LinearRamp, SameTargetAgainDoesNotRestart)
{
    SVE_LinearRamp ramp (0.0);
    ramp.setLength (4);
    ramp.setTarget (1.0);
    ramp.next();
    ramp.setTarget (1.0);
    // The repeated target keeps the 0.25 step; a restart would give (1 - 0.25) / 4 instead.
    EXPECT_DOUBLE_EQ (ramp.next(), 0.5);
}

TEST (LinearRamp, JumpEndsARampAtItsTarget)
{
    SVE_LinearRamp ramp (1.0);
    ramp.setTarget (0.0);
    ramp.next();
    ramp.jump();
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 0.0);
}
