/*
 * Tests HwGestureTiming by feeding it change times through changeApplied and polling endIfDue. The
 * checks cover when a gesture's end falls, that it ends exactly once, that a later change opens a
 * new gesture, and that endNow closes only an open one.
 */
#include "hardware/HwGestureTiming.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct GestureCase
{
    const char* name;
    std::vector<juce::int64> changeTimes;
    juce::int64 expectedEnd;
};

TEST (GestureTiming, EndFollowsTheRhythmOfTheUnitsChanges)
{
    // The expected ends are 300 ms after a lone change. Otherwise they are three times the latest
    // gap, kept within 100 to 1000 ms: gaps of 10 and 20 give 100, 50 gives 150, 200 gives 600,
    // 300 gives 900, and 500 gives 1000.
    const GestureCase cases[] = {
        { "single change", { 0 }, 300 },
        { "second change 200 ms later", { 0, 200 }, 200 + 600 },
        { "second change 10 ms later", { 0, 10 }, 10 + 100 },
        { "knob turned every 50 ms", { 0, 50, 100, 150 }, 150 + 150 },
        { "changes 20 ms apart", { 0, 20, 40 }, 40 + 100 },
        { "a gap of 300 ms inside the gesture", { 0, 200, 500 }, 500 + 900 },
        { "changes 500 ms apart once it is open", { 0, 200, 700, 1200 }, 1200 + 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HwGestureTiming timing;
        int opened = 0;

        for (auto t : c.changeTimes)
        {
            EXPECT_FALSE (timing.endIfDue (t));
            // changeApplied returns true only for the change that opens the gesture, so the count
            // must come to 1.
            opened += timing.changeApplied (t) ? 1 : 0;
        }

        EXPECT_EQ (opened, 1);
        EXPECT_EQ (timing.getEndTime(), c.expectedEnd);
        EXPECT_FALSE (timing.endIfDue (c.expectedEnd - 1));
        EXPECT_TRUE (timing.endIfDue (c.expectedEnd));
        EXPECT_FALSE (timing.endIfDue (c.expectedEnd + 1)) << "ends once";
        EXPECT_FALSE (timing.isActive());
    }
}

TEST (GestureTiming, ChangeAfterTheEndOpensANewGesture)
{
    HwGestureTiming timing;
    EXPECT_TRUE (timing.changeApplied (0));
    EXPECT_TRUE (timing.endIfDue (300));
    // A change at 350 opens a new gesture ending at 350 + 300 = 650.
    EXPECT_TRUE (timing.changeApplied (350));
    EXPECT_EQ (timing.getEndTime(), 650);
}

TEST (GestureTiming, EndNowClosesOnlyAnOpenGesture)
{
    HwGestureTiming timing;
    EXPECT_FALSE (timing.endNow());
    timing.changeApplied (0);
    EXPECT_TRUE (timing.endNow());
    // The gesture was already closed by endNow, so there is nothing left to end later.
    EXPECT_FALSE (timing.endIfDue (1000));
}
} // namespace
