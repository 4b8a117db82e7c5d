/*
 * Tests the snapshot table of the product manager through the ProductModel fixture: 86 automatable
 * ids, 51 non-automatable ones and 32 rows. A write lands only in the current row. Writing id 85
 * selects a row at once, and the recall of the other ids follows at `settle()`, each in its own
 * gesture. Channel mode id 0 is not recalled unless a `FullRecallScope` (a load) asked for it.
 * Returning to stereo copies the selected side onto the other, as do linked-engage changes outside
 * stereo.
 */
#include "ProductModelFixture.h"

#include <params/CommandIds.h>

#include <limits>

using namespace solvanor::test;
using Event = RecordingListener::Event;
using Snapshots = ProductModel;

TEST_F (Snapshots, ConstructionWritesEveryDefaultIntoEverySnapshot)
{
    // Automatable ids run 0..85 and non-automatable ones 0..50. Id 51 lies outside, so it reads -1
    // and has no barrier.
    EXPECT_EQ (manager.getNumParams(), 86);
    EXPECT_EQ (manager.getNumNonAutomatableParams(), 51);

    // All 32 * 86 cells start at their defaults.
    for (int snapshot = 0; snapshot < 32; ++snapshot)
        for (int id = 0; id < 86; ++id)
            ASSERT_EQ (row (snapshot, id), getDefaultParamValue (id)) << snapshot << " " << id;

    EXPECT_EQ (row (5, 33), 2000.0f);   // stored as it stands; only a write through the manager snaps it
    EXPECT_EQ (manager.getUndoManager().getLiveEntry()[42], 7000.0f);
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);

    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::scaleFactor), juce::var (1.25));
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::shouldBeConnected), juce::var (true));
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::outLvlRmsPhR), juce::var (-120.0));
    EXPECT_EQ (manager.getNonAutomatableParamValue (51), juce::var (-1));
    EXPECT_NE (manager.getBarrier (50), nullptr);
    EXPECT_EQ (manager.getBarrier (51), nullptr);
}

TEST_F (Snapshots, AWriteThatSnapsToTheCurrentValueChangesNothing)
{
    RecordingListener listener;
    manager.addParamListener (&listener, 17, TdParamsManager::registerOnly);

    // 131.7 snaps to the value id 17 already holds, so nothing is notified.
    manager.setParamValue (nullptr, 17, 131.7f);
    EXPECT_TRUE (listener.events.empty());

    // 1000 lands as 475, with one notification; the NaN write after it changes nothing.
    manager.setParamValue (nullptr, 17, 1000.0f);
    EXPECT_EQ (manager.getParamValue (17), 475.0f);
    EXPECT_EQ (listener.countValues (17), 1);

    manager.setParamValue (nullptr, 17, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (manager.getParamValue (17), 475.0f);
    EXPECT_EQ (listener.countValues (17), 1);
}

TEST_F (Snapshots, AWriteLandsInTheCurrentRowOnly)
{
    manager.setParamValue (nullptr, 85, 3.0f);
    // `settle()` lets the recall of snapshot 3 land before the write, so row 3 is the current one.
    settle();

    manager.setParamValue (nullptr, 27, 4.0f);

    for (int snapshot = 0; snapshot < 32; ++snapshot)
        EXPECT_EQ (row (snapshot, 27), snapshot == 3 ? 4.0f : 0.0f) << snapshot;
}

TEST_F (Snapshots, RecallWritesEachIdInItsOwnGesture)
{
    // Writing `getPreset()` directly changes the table without any notification.
    manager.getPreset().snapshots[7][27] = 5.0f;
    manager.getPreset().snapshots[7][0] = 2.0f;
    // The live mode is set to 1 before the listener is added, so its events are not recorded.
    manager.setParamValue (nullptr, 0, 1.0f);

    RecordingListener listener;
    for (int id = 0; id < 86; ++id)
        manager.addParamListener (&listener, id, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 85, 7.0f);
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 7);
    // Selecting the snapshot notifies only id 85 right away; the recall of the other ids is
    // deferred.
    EXPECT_EQ (listener.events, (std::vector<Event> { { Event::value, 85, 7.0f } }));

    // The new number goes into id 85 of every row at once.
    for (int snapshot = 0; snapshot < 32; ++snapshot)
        EXPECT_EQ (row (snapshot, 85), 7.0f);

    settle();
    EXPECT_EQ (manager.getParamValue (27), 5.0f);
    EXPECT_EQ (manager.getParamValue (0), 1.0f);   // the live mode survives
    // The live mode 1 is kept and written over row 7's stored 2.
    EXPECT_EQ (row (7, 0), 1.0f);
    EXPECT_EQ (listener.countGestures (0, true), 0);

    // Ids 1 to 84 are recalled one gesture each, while id 0 gets no gesture at all.
    for (int id = 1; id < 85; ++id)
    {
        EXPECT_EQ (listener.countGestures (id, true), 1) << id;
        EXPECT_EQ (listener.countGestures (id, false), 1) << id;
    }

    // The recall does not notify id 85 a second time.
    EXPECT_EQ (listener.countValues (85), 1);
}

TEST_F (Snapshots, ChoosingTheCurrentSnapshotAgainRecallsNothing)
{
    RecordingListener listener;
    manager.addParamListener (&listener, 27, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 85, 0.0f);
    // Selecting the snapshot already current leaves no recall pending, so `settle()` writes
    // nothing.
    EXPECT_FALSE (manager.isRecallPending());
    settle();
    EXPECT_TRUE (listener.events.empty());
}

TEST_F (Snapshots, TheSnapshotNumberNeverLeavesTheTable)
{
    manager.setParamValue (nullptr, 85, 40.0f);
    // 40 is clamped to the last row, 31, and -3 to row 0. The infinite write leaves the selection
    // at 0.
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 31);
    manager.setParamValue (nullptr, 85, -3.0f);
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    manager.setParamValue (nullptr, 85, std::numeric_limits<float>::infinity());
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    settle();
}

TEST_F (Snapshots, ReturningToStereoCopiesTheSelectedChannelFirst)
{
    struct Case
    {
        int selectedChannel;
        int from, to;
    };

    for (auto c : { Case { 1, 1, 0 }, Case { 0, 0, 1 } })
    {
        SCOPED_TRACE (c.selectedChannel);
        // Each case builds its own processor, so every case starts from fresh defaults.
        ParamsTestProcessor p;
        auto& m = p.getManager();
        m.setParamValue (nullptr, 0, 2.0f);
        m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, c.selectedChannel);
        // Ids pair up as 19/20 and 7/8: `from` is the selected side's offset and `to` the other's.
        m.setParamValue (nullptr, 19 + c.from, 4.0f);
        m.setParamValue (nullptr, 7 + c.from, 120.0f);

        RecordingListener listener;
        m.addParamListener (&listener, 0, TdParamsManager::registerOnly);
        m.addParamListener (&listener, 19 + c.to, TdParamsManager::registerOnly);

        m.setParamValue (nullptr, 0, 0.0f);
        EXPECT_EQ (m.getParamValue (19 + c.to), 4.0f);
        EXPECT_EQ (m.getParamValue (7 + c.to), 120.0f);
        // The copy reaches listeners in its own gesture before the mode's value event, so a
        // listener sees the copied side before it sees the switch to stereo.
        EXPECT_EQ (listener.events, (std::vector<Event> { { Event::gestureStart, 19 + c.to, 0 },
                                                          { Event::value, 19 + c.to, 4.0f },
                                                          { Event::gestureEnd, 19 + c.to, 0 },
                                                          { Event::value, 0, 0.0f } }));
    }
}

TEST_F (Snapshots, ReturningToStereoCopiesForTheHostAndTheViewsButNotForTheUnitsOwnSetting)
{
    // The unit's settings come with both of its channels: they are taken as they come.
    struct ViewOrUnit : TdParamsManager::AutomatableParamListener
    {
        // The source kind lets the manager tell a view (`other`) from the unit (`hardware`).
        explicit ViewOrUnit (SourceKind k) : kind (k) {}
        SourceKind getSourceKind() const noexcept override { return kind; }
        const SourceKind kind;
    };

    ViewOrUnit view { ViewOrUnit::SourceKind::other }, unit { ViewOrUnit::SourceKind::hardware };

    const struct
    {
        const char* writer;
        std::function<void()> toStereo;
        bool copies;
    } cases[] = {
        { "the host's automation", [&] { manager.getHostParameter (0)->setValue (0.0f); }, true },
        { "the STEREO button", [&] { manager.setParamValueInGesture (0, 0.0f, &view); }, true },
        { "the unit", [&] { manager.setParamValueInGesture (0, 0.0f, &unit); }, false },
    };

    for (const auto& c : cases)
    {
        for (const int selected : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (c.writer) + ", channel " + juce::String (selected) + " selected");
            // Each pass begins in dual mono, so writing 19 and 20 mirrors nothing and the sides
            // stay apart (4 and -3).
            manager.setParamValue (nullptr, 0, 2.0f);
            manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, selected);
            manager.setParamValue (nullptr, 19, 4.0f);
            manager.setParamValue (nullptr, 20, -3.0f);

            c.toStereo();
            EXPECT_EQ (manager.getParamValue (0), 0.0f);
            // With channel 1 selected, a copying writer puts id 20's -3 onto id 19; with channel 0
            // selected, id 19's 4 goes onto id 20. The unit's write leaves both sides as they are.
            EXPECT_EQ (manager.getParamValue (19), c.copies && selected == 1 ? -3.0f : 4.0f);
            EXPECT_EQ (manager.getParamValue (20), c.copies && selected == 0 ? 4.0f : -3.0f);
            settle();
        }
    }
}

// A snapshot chosen and STEREO pressed before its recall has landed: the copy is made of the row chosen, as when
// the two clicks come a moment apart, not overwritten by it.
TEST_F (Snapshots, StereoChosenBeforeASnapshotsRecallLandsCopiesThatSnapshot)
{
    for (const int selected : { 0, 1 })
    {
        SCOPED_TRACE ("channel " + juce::String (selected) + " selected");
        manager.setParamValueInGesture (0, 2.0f);
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, selected);
        // In dual mono, snapshot 3 is chosen and settled. The two sides are then written into row
        // 3, and snapshot 4 is recalled.
        manager.setParamValueInGesture (ParamData::snapshotParamId, 3.0f);
        settle();
        manager.setParamValueInGesture (19, 4.0f);
        manager.setParamValueInGesture (20, -3.0f);
        manager.setParamValueInGesture (ParamData::snapshotParamId, 4.0f);
        settle();

        // Snapshot 3 is chosen again and STEREO pressed before `settle()`, so the live sides still
        // show row 4's values while the copy must use row 3's 4 and -3.
        manager.setParamValueInGesture (ParamData::snapshotParamId, 3.0f);
        manager.setParamValueInGesture (0, 0.0f);
        settle();

        EXPECT_EQ (manager.getParamValue (19), selected == 0 ? 4.0f : -3.0f);
        EXPECT_EQ (manager.getParamValue (20), manager.getParamValue (19));
    }
}

TEST_F (Snapshots, LeavingStereoOrSwitchingBetweenOtherModesCopiesNothing)
{
    // Only departures from stereo and switches between modes 1 and 2 are covered; none of them
    // copies.
    for (auto [from, to] : { std::pair { 0.0f, 1.0f }, { 0.0f, 2.0f }, { 1.0f, 2.0f }, { 2.0f, 1.0f } })
    {
        manager.setParamValue (nullptr, 0, from);

        {
            // the two sides apart, without mirrors on their way (those land before the mode's change)
            const TdParamsManager::BulkWriteScope apart (manager);
            manager.setParamValue (nullptr, 19, 3.0f);
            manager.setParamValue (nullptr, 20, -3.0f);
        }

        manager.setParamValue (nullptr, 0, to);
        EXPECT_EQ (manager.getParamValue (19), 3.0f);
        EXPECT_EQ (manager.getParamValue (20), -3.0f);
        settle();
    }
}

TEST_F (Snapshots, AHalfwayModeIsStoredAsMidSideWithoutCopyingAChannel)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    manager.setParamValue (nullptr, 19, 3.0f);
    manager.setParamValue (nullptr, 20, -3.0f);

    manager.setParamValue (nullptr, 0, 0.5f);   // a host position of 0.25
    // 0.5 is stored as 1, and coming from dual mono it still copies no side.
    EXPECT_EQ (manager.getParamValue (0), 1.0f);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_EQ (manager.getParamValue (20), -3.0f);
}

TEST_F (Snapshots, LinkedEngageCopiesTheSelectedSideOutsideStereo)
{
    {
        // ENGAGE L off alone, without a mirror on its way (it would land before the mode's change below)
        const TdParamsManager::BulkWriteScope alone (manager);
        manager.setParamValue (nullptr, 1, 0.0f);
    }

    manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);   // stereo: nothing more
    // In stereo, turning linked engage on writes nothing, so id 2 keeps 1 beside id 1's 0.
    EXPECT_EQ (manager.getParamValue (2), 1.0f);

    manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
    manager.setParamValue (nullptr, 0, 2.0f);

    RecordingListener listener;
    manager.addParamListener (&listener, 2, TdParamsManager::registerOnly);
    manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);
    // In dual mono, turning linked engage on gives id 2 id 1's value, 0, in a gesture of its own.
    EXPECT_EQ (manager.getParamValue (2), 0.0f);
    EXPECT_EQ (listener.events, (std::vector<Event> { { Event::gestureStart, 2, 0 }, { Event::value, 2, 0.0f },
                                                      { Event::gestureEnd, 2, 0 } }));
}

TEST_F (Snapshots, ALoadedStateRecallsTheChannelModeToo)
{
    manager.getPreset().snapshots[4][0] = 2.0f;

    {
        // The scope marks the selection as a load's, so the recall of row 4 brings its mode, 2,
        // with it. A plain selection keeps the live mode instead.
        SolvaneParamsManager::FullRecallScope load (manager);
        manager.setParamValue (nullptr, 85, 4.0f);
    }

    settle();
    EXPECT_EQ (manager.getParamValue (0), 2.0f);
    EXPECT_FALSE (manager.isFullRecallRequested());
}

TEST_F (Snapshots, AFullRecallRequestEndsWithTheLoadThatMadeIt)
{
    manager.getPreset().snapshots[4][0] = 2.0f;

    {
        SolvaneParamsManager::FullRecallScope load (manager);
        // The request ends when the scope closes, even though no recall ran.
        manager.setParamValue (nullptr, 85, 0.0f);   // unchanged: no recall follows
    }

    EXPECT_FALSE (manager.isFullRecallRequested());
    manager.setParamValue (nullptr, 85, 4.0f);
    settle();
    // The later selection of 4 is a plain recall, so row 4's mode 2 does not arrive and the live 0
    // stays.
    EXPECT_EQ (manager.getParamValue (0), 0.0f);
}
