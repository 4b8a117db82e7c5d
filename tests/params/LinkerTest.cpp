#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include <params/AutoQSetter.h>
#include <params/CommandIds.h>
#include <params/ParamIds.h>
#include <params/StereoParameterLinker.h>

#include <functional>
#include <map>

using namespace solvanor::test;
using Event = RecordingListener::Event;
using Kind = TdParamsManager::AutomatableParamListener::SourceKind;
using Linking = ProductModel;
using AutoQ = ProductModel;
namespace cmd = Ids::tdSolvane;

TEST_F (Linking, InStereoAnEditorChangeIsMirroredOneTurnLater)
{
    RecordingListener left;
    manager.addParamListener (&left, 19, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 19, 3.0f);
    EXPECT_EQ (manager.getParamValue (20), 0.0f);

    settle();
    EXPECT_EQ (manager.getParamValue (20), 3.0f);
    EXPECT_EQ (left.countValues (19), 1);   // the mirrored write does not bounce back
}

TEST_F (Linking, HostAndHardwareValuesAreNotMirroredButTheirGesturesAre)
{
    FakeSource host (Kind::host), unit (Kind::hardware);
    RecordingListener right;
    manager.addParamListener (&right, 20, TdParamsManager::registerOnly);

    manager.beginParamGesture (&host, 19);
    manager.setParamValue (&host, 19, 3.0f);
    manager.endParamGesture (&host, 19);
    manager.setParamValue (&unit, 19, 4.0f);
    settle();

    EXPECT_EQ (manager.getParamValue (20), 0.0f);
    EXPECT_EQ (right.events, (std::vector<Event> { { Event::gestureStart, 20, 0 }, { Event::gestureEnd, 20, 0 } }));
}

TEST_F (Linking, GesturesOpenedOnBothChannelsAtOnceAllEnd)
{
    // The unit moving both channels of a pair in one report: each side's gesture is mirrored onto the other.
    FakeSource unitLeft (Kind::hardware), unitRight (Kind::hardware);
    RecordingListener host;
    manager.addParamListener (&host, 19, TdParamsManager::registerOnly);
    manager.addParamListener (&host, 20, TdParamsManager::registerOnly);

    manager.beginParamGesture (&unitLeft, 19);
    manager.beginParamGesture (&unitRight, 20);
    settle();
    manager.endParamGesture (&unitLeft, 19);
    manager.endParamGesture (&unitRight, 20);
    settle();

    EXPECT_EQ (manager.getGestureCount (19), 0);
    EXPECT_EQ (manager.getGestureCount (20), 0);
    for (int id : { 19, 20 })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (host.countGestures (id, true), 1);
        EXPECT_EQ (host.countGestures (id, false), 1);
    }
}

TEST_F (Linking, AMirroredBandwidthGestureEndsWhenAnAutoQGestureOnItsSideEndsLast)
{
    // Linked channels, auto-Q on both: a wheel burst on the left bandwidth is mirrored onto the right one; a
    // gain drag meanwhile brings each channel's auto-Q gesture inside those, and the left one ends last.
    using namespace ParamIds;
    manager.setParamValue (nullptr, eqMode, 0.0f);
    manager.setParamValue (nullptr, eq2AutoQL, 1.0f);
    manager.setParamValue (nullptr, eq2AutoQR, 1.0f);
    settle();
    RecordingListener hostSide;
    for (int id : { eq2BandwidthL, eq2BandwidthR })
        manager.addParamListener (&hostSide, id, TdParamsManager::registerOnly);

    const auto expectCounts = [this] (std::vector<int> counts)
    {
        for (int id = eq2GainL; id <= eq2BandwidthR; ++id)
            EXPECT_EQ (manager.getGestureCount (id), counts[(size_t) (id - eq2GainL)]) << "id " << id;
    };

    manager.beginParamGesture (nullptr, eq2BandwidthL);
    settle();
    expectCounts ({ 0, 0, 1, 1 });

    manager.beginParamGesture (nullptr, eq2GainL);
    manager.setParamValue (nullptr, eq2GainL, -6.0f);
    settle();
    expectCounts ({ 1, 1, 2, 2 });

    manager.endParamGesture (nullptr, eq2BandwidthL);
    manager.endParamGesture (nullptr, eq2GainL);
    settle();
    expectCounts ({ 0, 0, 0, 0 });

    for (int id : { eq2BandwidthL, eq2BandwidthR })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (hostSide.countGestures (id, true), 1);
        EXPECT_EQ (hostSide.countGestures (id, false), 1);
    }
}

TEST_F (Linking, OutsideStereoOnlyLinkedEngageIsMirrored)
{
    FakeSource host (Kind::host), unit (Kind::hardware);

    for (float mode : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (mode);
        manager.setParamValue (nullptr, 0, mode);
        manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
        manager.setParamValue (nullptr, 19, mode);
        manager.setParamValue (nullptr, 1, 0.0f);
        settle();
        EXPECT_NE (manager.getParamValue (20), mode);
        EXPECT_EQ (manager.getParamValue (2), 1.0f);

        manager.setParamValue (nullptr, 1, 1.0f);
        manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);
        manager.setParamValue (&unit, 1, 0.0f);
        settle();
        EXPECT_EQ (manager.getParamValue (2), 0.0f);

        manager.setParamValue (&host, 1, 1.0f);
        settle();
        EXPECT_EQ (manager.getParamValue (2), 0.0f);
        manager.setParamValue (nullptr, 2, 1.0f);
        settle();
    }
}

// The unit's report that moves both ENGAGE switches is applied one switch after the other, before either mirror
// lands: the pair stands as the unit sent it, whether the mirrors arrive on their turn or the manager applies
// them sooner (here a copy); a switch the unit moves alone is mirrored.
TEST_F (Linking, TheUnitMovingBothEngageSwitchesBeforeTheirMirrorsLandKeepsBoth)
{
    using namespace ParamIds;
    FakeSource unitLeft (Kind::hardware), unitRight (Kind::hardware), host (Kind::host);

    for (bool landEarly : { false, true })
    {
        SCOPED_TRACE (landEarly ? "mirrors applied sooner" : "mirrors on their turn");
        manager.setParamValue (nullptr, eqMode, 0.0f);
        manager.setParamValue (nullptr, engageL, 1.0f);
        settle();
        manager.setParamValue (&host, engageR, 0.0f);
        settle();

        manager.setParamValue (&unitLeft, engageL, 0.0f);
        manager.setParamValue (&unitRight, engageR, 1.0f);

        if (landEarly)
            send (cmd::copy);

        settle();
        EXPECT_EQ (manager.getParamValue (engageL), 0.0f);
        EXPECT_EQ (manager.getParamValue (engageR), 1.0f);

        manager.setParamValue (&unitLeft, engageL, 1.0f);
        settle();
        EXPECT_EQ (manager.getParamValue (engageR), 1.0f);
        manager.setParamValue (&unitRight, engageR, 0.0f);
        settle();
        EXPECT_EQ (manager.getParamValue (engageL), 0.0f) << "a switch the unit moves alone is mirrored";
    }
}

TEST_F (Linking, MessagesSetValuesWithTheReceiverAsSource)
{
    StereoParameterLinker linker (manager, 19, 20);
    RecordingListener listener;
    manager.addParamListener (&listener, 19, TdParamsManager::registerOnly);

    linker.actionListenerCallback ("2|4");
    linker.actionListenerCallback ("7|19|2.5");
    EXPECT_TRUE (listener.events.empty());

    linker.actionListenerCallback ("1|19|2.5");
    EXPECT_EQ (manager.getParamValue (19), 2.5f);
    EXPECT_EQ (listener.countValues (19), 1);

    EXPECT_EQ ((LinkerActionMessage { 1, 2, 1.0f }.toString()), "1|2|1");
    EXPECT_EQ ((LinkerActionMessage { 1, 41, 23064.0f }.toString()), "1|41|23064");
    EXPECT_EQ ((LinkerActionMessage { 3, 4, 9.0f }.toString()), "3|4|0");
}

TEST_F (Linking, APendingMirrorDiesWithTheManager)
{
    auto owner = std::make_unique<ParamsTestProcessor>();
    owner->getManager().setParamValue (nullptr, 19, 3.0f);
    owner.reset();
    settle();
    SUCCEED();
}

//==============================================================================
TEST (AutoQRule, BandwidthFollowsTheGain)
{
    const std::vector<std::pair<float, float>> cases { { 6.0f, 1.9f }, { 0.0f, 0.1f }, { 0.3f, 0.1f }, { -0.3f, 0.1f },
                                                       { -15.0f, 10.0f }, { 15.0f, 10.0f }, { -13.2f, 10.0f },
                                                       { 13.6f, 10.0f }, { -10.0f, 2.8f }, { 10.0f, 2.8f },
                                                       { 9.8f, 2.6f }, { -9.8f, 2.8f }, { 10.6f, 2.8f } };

    for (auto [gain, q] : cases)
        EXPECT_FLOAT_EQ (AutoQSetter::bandwidthForGain (gain), q) << gain;
}

TEST_F (AutoQ, AGainChangeFromTheEditorSetsTheBandwidth)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    manager.setParamValue (nullptr, 75, 1.0f);
    settle();

    manager.setParamValue (nullptr, 27, 6.0f);
    settle();
    EXPECT_FLOAT_EQ (manager.getParamValue (29), 1.9f);

    FakeSource host (Kind::host), unit (Kind::hardware);
    manager.setParamValue (&host, 27, -15.0f);
    manager.setParamValue (&unit, 27, 15.0f);
    settle();
    EXPECT_FLOAT_EQ (manager.getParamValue (29), 1.9f);
}

TEST_F (AutoQ, SwitchingOnAppliesTheRuleInOneGesture)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    manager.setParamValue (nullptr, 27, 6.0f);
    RecordingListener listener;
    manager.addParamListener (&listener, 29, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 75, 1.0f);
    settle();
    EXPECT_EQ (listener.events, (std::vector<Event> { { Event::gestureStart, 29, 0 }, { Event::value, 29, 1.9f },
                                                      { Event::gestureEnd, 29, 0 } }));

    manager.setParamValue (nullptr, 75, 0.0f);
    manager.setParamValue (nullptr, 27, 0.0f);
    settle();
    EXPECT_FLOAT_EQ (manager.getParamValue (29), 1.9f);
}

// The unit's settings and a bulk write (undo here) bring the band's bandwidth with the auto-Q switch: it stands,
// though it is off the rule (the host moved the gain). The editor and host automation switching it on apply the rule.
TEST_F (AutoQ, SwitchedOnWithItsOwnBandwidthTheBandwidthStands)
{
    enum class By { unit, undo, editor, host };

    for (const auto by : { By::unit, By::undo, By::editor, By::host })
    {
        SCOPED_TRACE ((int) by);
        manager.setParamValue (nullptr, 0, 2.0f);
        edit (75, 1.0f);
        edit (27, 6.0f);
        settle();
        waitPastMergeWindow();

        FakeSource host (Kind::host), unit (Kind::hardware);
        manager.setParamValue (&host, 27, -15.0f);   // the rule would give 10
        settle();
        waitPastMergeWindow();
        edit (75, 0.0f);
        settle();
        waitPastMergeWindow();
        ASSERT_FLOAT_EQ (manager.getParamValue (29), 1.9f);

        switch (by)
        {
            case By::unit:
                // in the order the unit's settings arrive: the switches before the bands
                manager.setParamValue (&unit, 75, 1.0f);
                manager.setParamValue (&unit, 27, -12.0f);
                manager.setParamValue (&unit, 29, 3.6f);
                break;
            case By::undo:   send (cmd::undo); break;
            case By::editor: edit (75, 1.0f); break;
            case By::host:   manager.setParamValue (&host, 75, 1.0f); break;
        }

        settle();
        EXPECT_EQ (manager.getParamValue (75), 1.0f);
        const auto expected = by == By::unit ? 3.6f : by == By::undo ? 1.9f : AutoQSetter::bandwidthForGain (-15.0f);
        EXPECT_FLOAT_EQ (manager.getParamValue (29), expected);
    }
}

//==============================================================================
// A gesture that begins while a pair is linked and ends after the link was dropped: the mirror
// it opened must close, whether its begin was applied before the drop or still in flight.
TEST_F (Linking, MirroredGesturesCloseWhenTheLinkDropsMidGesture)
{
    struct Case
    {
        const char* name;
        int source, mirrored;
        std::function<void (SolvaneParamsManager&)> link, unlink;
    };

    FakeSource host (Kind::host), unit (Kind::hardware);
    const std::vector<Case> cases {
        { "stereo linker, EQ MODE from the host", 19, 20,
          [] (auto& m) { m.setParamValue (nullptr, 0, 0.0f); },
          [&host] (auto& m) { m.setParamValue (&host, 0, 1.0f); } },
        { "stereo linker, EQ MODE from the unit", 20, 19,
          [] (auto& m) { m.setParamValue (nullptr, 0, 0.0f); },
          [&unit] (auto& m) { m.setParamValue (&unit, 0, 2.0f); } },
        { "engage linker, LINKED ENGAGE off", 1, 2,
          [] (auto& m) { m.setParamValue (nullptr, 0, 2.0f); m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true); },
          [] (auto& m) { m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false); } },
        { "auto-Q setter, auto-Q off", 27, 29,
          [] (auto& m) { m.setParamValue (nullptr, 0, 2.0f); m.setParamValue (nullptr, 75, 1.0f); },
          [&host] (auto& m) { m.setParamValue (&host, 75, 0.0f); } },
    };

    for (const auto& c : cases)
    {
        for (bool beginApplied : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (beginApplied ? ", begin applied" : ", begin in flight"));
            RecordingListener hostSide;
            manager.addParamListener (&hostSide, c.mirrored, TdParamsManager::registerOnly);

            c.link (manager);
            settle();
            manager.beginParamGesture (&unit, c.source);

            if (beginApplied)
                settle();

            c.unlink (manager);
            manager.endParamGesture (&unit, c.source);
            settle();

            EXPECT_EQ (manager.getGestureCount (c.mirrored), 0);
            EXPECT_EQ (hostSide.countGestures (c.mirrored, true), hostSide.countGestures (c.mirrored, false));
            manager.removeParamListener (&hostSide, c.mirrored);

            // The undo history is not left waiting for a gesture end: the next edit (one that changes the value,
            // from one end of its range to the other) makes a step.
            const auto steps = manager.getUndoManager().getCurrentIndex();
            const auto* slot = manager.getAutomatableParameter (c.mirrored);
            const auto lowest = slot->snapToLegalValue (-1.0e9f), highest = slot->snapToLegalValue (1.0e9f);
            waitPastMergeWindow();
            edit (c.mirrored, manager.getParamValue (c.mirrored) == lowest ? highest : lowest);
            EXPECT_EQ (manager.getUndoManager().getCurrentIndex(), juce::jmin (steps + 1, DorvelUndoManager::maximumEntries - 1));
            settle();
        }
    }
}

//==============================================================================
/** Hears every gesture and write on some ids, as the host does, and keeps the writes made outside a gesture on
    their id (the host's own writes are not reported back to it). */
class GestureWatch : public TdParamsManager::AutomatableParamListener
{
public:
    GestureWatch (TdParamsManager& m, std::vector<int> watched) : manager (m), ids (std::move (watched))
    {
        for (auto id : ids)
            manager.addParamListener (this, id, TdParamsManager::registerOnly);
    }

    ~GestureWatch() override
    {
        for (auto id : ids)
            manager.removeParamListener (this, id);
    }

    void paramValueChanged (AutomatableParamListener* source, int id, float value) override
    {
        if (! open[id] && ! (source != nullptr && source->getSourceKind() == SourceKind::host))
            outside.push_back (juce::String (id) + " set to " + juce::String (value));
    }

    void paramGestureChanged (AutomatableParamListener*, int id, bool starting) override { open[id] = starting; }
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::AutomatableParamListener::paramGestureChanged;

    std::vector<juce::String> outside;

private:
    TdParamsManager& manager;
    const std::vector<int> ids;
    std::map<int, bool> open;
};

// A gesture held while the channels become linked (a drag begun in DUAL or M/S, and the host, a restore or the
// unit returns to STEREO; or LINKED ENGAGE switched on): its writes from then on are mirrored, and the host hears
// each mirrored write inside a gesture on the other id, which ends with the held one.
TEST_F (Linking, AGestureHeldWhileTheChannelsBecomeLinkedBringsItsMirrorInsideAGesture)
{
    using namespace ParamIds;
    FakeSource host (Kind::host), unit (Kind::hardware), view (Kind::other);

    const struct
    {
        const char* name;
        float mode;
        int selected, held, mirrored;
        std::function<void()> link;
        std::vector<float> values;   // written by the held gesture: one before the link, then the rest after it
    } cases[] = {
        { "DUAL, right channel, the host writes STEREO", 2.0f, 1, outLevelR, outLevelL,
          [&] { manager.setParamValue (&host, eqMode, 0.0f); }, { 2.5f, 3.2f, 4.0f } },
        { "M/S, left channel, the unit's settings bring STEREO", 1.0f, 0, outLevelL, outLevelR,
          [&] { manager.setParamValue (&unit, eqMode, 0.0f); }, { -2.0f, -3.0f, -1.5f } },
        { "DUAL, left channel, the view writes STEREO", 2.0f, 0, eq2GainL, eq2GainR,
          [&] { manager.setParamValueInGesture (eqMode, 0.0f); }, { 1.0f, 2.0f, 3.0f } },
        { "DUAL, right channel, LINKED ENGAGE on", 2.0f, 1, engageR, engageL,
          [&] { manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true); }, { 0.0f, 1.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
        manager.setParamValueInGesture (eqMode, c.mode);
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, c.selected);
        settle();

        GestureWatch watch (manager, { c.held, c.mirrored });
        RecordingListener hostSide;
        manager.addParamListener (&hostSide, c.mirrored, TdParamsManager::registerOnly);

        manager.beginParamGesture (&view, c.held);
        manager.setParamValue (&view, c.held, c.values[0]);
        settle();
        c.link();

        for (size_t k = 1; k < c.values.size(); ++k)
        {
            manager.setParamValue (&view, c.held, c.values[k]);
            settle();
        }

        manager.endParamGesture (&view, c.held);
        settle();

        EXPECT_EQ (manager.getParamValue (c.mirrored), c.values.back());
        EXPECT_EQ (watch.outside, std::vector<juce::String> {});
        EXPECT_EQ (manager.getGestureCount (c.held), 0);
        EXPECT_EQ (manager.getGestureCount (c.mirrored), 0);
        EXPECT_EQ (hostSide.countGestures (c.mirrored, true), hostSide.countGestures (c.mirrored, false));
        manager.removeParamListener (&hostSide, c.mirrored);
    }
}

// A mirror on its way to an id whose gesture someone else held: that gesture ends before the mirror lands (a wheel
// burst on one channel's handle, and one on the other channel's value field inside it, both ending in one turn).
// The host still hears the mirrored write inside a gesture, and the pair ends alike with nothing left open.
TEST_F (Linking, AMirrorLandingAfterTheGestureOnItsIdEndedStillComesInsideAGesture)
{
    using namespace ParamIds;
    FakeSource handle (Kind::other), field (Kind::other);

    const struct
    {
        const char* name;
        float mode;   // the channels are linked before the handle's gesture, or return to STEREO while it is held
    } cases[] = { { "DUAL, then the host restores STEREO", 2.0f }, { "STEREO throughout", 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.setParamValueInGesture (eqMode, c.mode);
        settle();

        GestureWatch watch (manager, { eq1BandwidthL, eq1BandwidthR });

        manager.beginParamGesture (&handle, eq1BandwidthR);
        manager.setParamValue (&handle, eq1BandwidthR, 1.5f);
        settle();
        if (c.mode != 0.0f)
        {
            FakeSource host (Kind::host);
            manager.setParamValue (&host, eqMode, 0.0f);
            manager.setParamValue (&host, eq1BandwidthL, 1.5f);
            settle();
        }
        ASSERT_GT (manager.getGestureCount (eq1BandwidthL), 0);   // the mirror of the handle's gesture

        manager.beginParamGesture (&field, eq1BandwidthL);
        manager.setParamValue (&field, eq1BandwidthL, 2.3f);
        manager.endParamGesture (&field, eq1BandwidthL);
        manager.endParamGesture (&handle, eq1BandwidthR);
        settle();

        EXPECT_EQ (manager.getParamValue (eq1BandwidthR), 2.3f);
        EXPECT_EQ (watch.outside, std::vector<juce::String> {});
        EXPECT_EQ (manager.getGestureCount (eq1BandwidthL), 0);
        EXPECT_EQ (manager.getGestureCount (eq1BandwidthR), 0);
    }
}

// A gain drag held while the band's auto-Q switch comes on (the host restores a state with it on, the unit's settings
// or the host's automation bring it): the drag goes on, and the rule's bandwidth writes from then on lie inside a
// gesture on the bandwidth, which ends with the drag, and they belong to the drag's step.
TEST_F (AutoQ, AGainDragHeldWhileAutoQComesOnBringsTheRulesWritesInsideAGesture)
{
    using namespace ParamIds;
    const int gain = eq4GainL, bandwidth = eq4BandwidthL, autoQ = eqAutoQ (3, 0);
    FakeSource host (Kind::host), unit (Kind::hardware), view (Kind::other);

    // the live values with the band's auto-Q on and a bandwidth of its own, as a saved state
    const auto stateWithAutoQ = [&]
    {
        return StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [&] (int, int id) {
            return juce::var (id == autoQ ? 1.0 : id == bandwidth ? 3.6 : id == snapshot ? 0.0 : (double) manager.getParamValue (id));
        }));
    };

    const struct
    {
        const char* name;
        std::function<void()> switchOn;
        std::pair<float, float> undone;   // gain and bandwidth before the step that holds the drag's last writes
    } cases[] = {
        // the load is a step of its own, and the drag going on after it another
        { "the host restores a state", [&] { const auto state = stateWithAutoQ();
                                             manager.setStateInformation (state.getData(), (int) state.getSize()); },
          { 3.0f, 3.6f } },
        { "the unit's settings", [&] { manager.setParamValue (&unit, autoQ, 1.0f); }, { 0.0f, 1.0f } },
        { "the host's automation", [&] { manager.setParamValue (&host, autoQ, 1.0f); }, { 0.0f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.setParamValueInGesture (eqMode, 2.0f);
        manager.setParamValueInGesture (autoQ, 0.0f);
        manager.setParamValueInGesture (gain, 0.0f);
        manager.setParamValueInGesture (bandwidth, 1.0f);
        settle();
        waitPastMergeWindow();

        GestureWatch watch (manager, { gain, bandwidth });
        RecordingListener hostSide;
        manager.addParamListener (&hostSide, bandwidth, TdParamsManager::registerOnly);

        manager.beginParamGesture (&view, gain);
        manager.setParamValue (&view, gain, 3.0f);
        settle();
        c.switchOn();
        settle();
        ASSERT_EQ (manager.getParamValue (autoQ), 1.0f);

        waitPastMergeWindow();
        manager.setParamValue (&view, gain, 6.0f);
        manager.setParamValue (&view, gain, 9.8f);
        settle();
        manager.endParamGesture (&view, gain);
        settle();

        EXPECT_FLOAT_EQ (manager.getParamValue (bandwidth), AutoQSetter::bandwidthForGain (9.8f));
        EXPECT_EQ (watch.outside, std::vector<juce::String> {});
        EXPECT_EQ (manager.getGestureCount (gain), 0);
        EXPECT_EQ (manager.getGestureCount (bandwidth), 0);
        EXPECT_EQ (hostSide.countGestures (bandwidth, true), hostSide.countGestures (bandwidth, false));
        manager.removeParamListener (&hostSide, bandwidth);

        // the rule's writes are no step of their own: one undo takes them back with the gain's
        send (cmd::undo);
        settle();
        EXPECT_EQ (std::make_pair (manager.getParamValue (gain), manager.getParamValue (bandwidth)), c.undone);
        waitPastMergeWindow();
    }
}
