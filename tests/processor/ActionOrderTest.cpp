#include "params/AutoQSetter.h"
#include "params/CommandIds.h"
#include "params/ParamIds.h"
#include "params/TdDawParameter.h"
#include "processor/BoundedMessageThreadLock.h"
#include "processor/PresetFile.h"
#include "processor/SolvanePluginInstance.h"
#include "processor/SolvaneStateWriter.h"
#include "support/AllocationCounter.h"
#include "support/MessageFixture.h"
#include "support/UniqueTempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace solvanor::test;

namespace
{
constexpr int gainL = ParamIds::eq1GainL;

/** A plug-in instance, the host's side of one parameter, and the project it would save. */
class HostAndPlugIn : public MessageFixture
{
protected:
    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }
    TdDawParameter& hostParameter (int id) { return *dynamic_cast<TdDawParameter*> (manager().getHostParameter (id)); }
    float positionOf (int id, float real) { return (float) hostParameter (id).getRange().convertTo0to1 (real); }

    /** A write from the host's own thread: it takes its place and waits for the message thread. */
    void hostWriteFromItsThread (int id, float real)
    {
        auto& parameter = hostParameter (id);
        const auto position = positionOf (id, real);
        std::thread ([&parameter, position] { parameter.setValue (position); }).join();
    }

    /** Runs the message thread until no host write waits (each lands on a turn a few milliseconds away). */
    bool hostWritesLanded()
    {
        return pumpUntil ([this]
        {
            for (int id = 0; id < manager().getNumParams(); ++id)
                if (hostParameter (id).hasPendingHostWrite())
                    return false;

            return true;
        }, 10000);
    }

    /** The value of an id in the project saved now, reopened in a fresh instance. */
    float savedAndReopened (int id)
    {
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);
        SolvanePluginInstance reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        return reopened.solvaneParamsManager->getParamValue (id);
    }

    /** The model, the host's read-back and the project saved agree on the value. */
    ::testing::AssertionResult allHold (int id, float real)
    {
        const auto model = manager().getParamValue (id);
        const auto readBack = hostParameter (id).getValue();
        const auto project = savedAndReopened (id);

        if (model == real && readBack == positionOf (id, real) && project == real)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "model " << model << " dB, host reads " << readBack << " (wants "
                                             << positionOf (id, real) << "), project " << project << " dB; wanted "
                                             << real << " dB";
    }

    SolvanePluginInstance instance;
};

//==============================================================================
/** How the user sets the value after the host's write, and whether the host then writes that value itself (as a host
    recording the gesture does). */
struct EditCase
{
    const char* name;
    bool inAGesture;
    bool hostWritesItBack;
    float userValue = 9.0f;
};

void PrintTo (const EditCase& c, std::ostream* os) { *os << c.name; }

class OlderHostWrite : public HostAndPlugIn,
                       public ::testing::WithParamInterface<EditCase>
{
};

// The host's thread writes -3 dB, then the user sets 9 dB (or the 0 dB the model still shows) before the write's turn:
// the write was made first and lands first; the user's value stands in the model, in what the host reads and in the
// project.
TEST_P (OlderHostWrite, NeverLandsOverANewerEdit)
{
    const auto& c = GetParam();
    hostWriteFromItsThread (gainL, -3.0f);

    if (c.inAGesture)
    {
        manager().setParamValueInGesture (gainL, c.userValue);
    }
    else
    {
        manager().setParamValue (nullptr, gainL, c.userValue);
    }

    if (c.hostWritesItBack)
        hostWriteFromItsThread (gainL, c.userValue);

    ASSERT_TRUE (hostWritesLanded());
    pumpPending();
    EXPECT_TRUE (allHold (gainL, c.userValue));
}

INSTANTIATE_TEST_SUITE_P (Edits, OlderHostWrite,
                          ::testing::Values (EditCase { "Gesture", true, false }, EditCase { "SingleWrite", false, false },
                                             EditCase { "GestureTheHostWritesBack", true, true },
                                             EditCase { "SingleWriteTheHostWritesBack", false, true },
                                             EditCase { "GestureToTheValueOnShow", true, false, 0.0f },
                                             EditCase { "SingleWriteOfTheValueOnShow", false, false, 0.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace

namespace
{
class SameWriteAgain : public HostAndPlugIn,
                       public ::testing::WithParamInterface<bool>
{
};

// The host writes -3 dB from its thread, the user switches to snapshot 2 (which holds 0 dB) before the recall's turn,
// and the host writes -3 dB again (from its thread, or on the message thread): the write came after the switch, so
// it stands over the recall, though what the host read back still said -3 dB when it wrote.
TEST_P (SameWriteAgain, StandsOverTheRecallStartedBeforeIt)
{
    hostWriteFromItsThread (gainL, -3.0f);
    manager().setParamValueInGesture (ParamData::snapshotParamId, 1.0f);

    if (GetParam())
        hostWriteFromItsThread (gainL, -3.0f);
    else
        hostParameter (gainL).setValue (positionOf (gainL, -3.0f));

    ASSERT_TRUE (hostWritesLanded());
    pumpPending();
    pumpPending();
    EXPECT_EQ (manager().getParamValue (ParamData::snapshotParamId), 1.0f);
    EXPECT_TRUE (allHold (gainL, -3.0f));
}

// The same write on the message thread while the host's thread's write still waits: the value lands.
TEST_F (SameWriteAgain, OnTheMessageThreadWhileTheSameWriteWaits)
{
    hostWriteFromItsThread (gainL, -3.0f);
    hostParameter (gainL).setValue (positionOf (gainL, -3.0f));
    ASSERT_TRUE (hostWritesLanded());
    pumpPending();
    EXPECT_TRUE (allHold (gainL, -3.0f));
}

INSTANTIATE_TEST_SUITE_P (Writes, SameWriteAgain, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "FromTheHostsThread" : "OnTheMessageThread"); });
} // namespace

namespace
{
/** An edit whose follower (a stereo mirror, an auto-Q bandwidth) is still on its way, then the user's edit of the id
    it will write. */
struct FollowerCase
{
    const char* name;
    bool autoQOn;
    int firstId;
    float firstValue;
    int laterId;
    float laterValue;
};

void PrintTo (const FollowerCase& c, std::ostream* os) { *os << c.name; }

class OlderFollower : public HostAndPlugIn,
                      public ::testing::WithParamInterface<FollowerCase>
{
};

// The follower was set off before the later edit: it lands first, and the later edit stands over it.
TEST_P (OlderFollower, NeverLandsOverANewerEdit)
{
    const auto& c = GetParam();

    if (c.autoQOn)
    {
        // in DUAL MONO, so that only the rule follows the gain
        manager().setParamValueInGesture (ParamIds::eqMode, 1.0f);
        manager().setParamValueInGesture (ParamIds::eq1AutoQL, 1.0f);
        pumpPending();
        pumpPending();
    }

    manager().setParamValueInGesture (c.firstId, c.firstValue);
    manager().setParamValueInGesture (c.laterId, c.laterValue);
    pumpPending();
    pumpPending();
    EXPECT_TRUE (allHold (c.laterId, c.laterValue));
}

INSTANTIATE_TEST_SUITE_P (Followers, OlderFollower,
                          ::testing::Values (FollowerCase { "Mirror", false, gainL, -7.5f, ParamIds::eq1GainR, -15.0f },
                                             FollowerCase { "AutoQBandwidth", true, gainL, 9.0f, ParamIds::eq1BandwidthL, 7.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace

namespace
{
class SetOffByALanding : public HostAndPlugIn
{
};

// STEREO: the user switches EQ1 L auto-Q on, then clicks Reset before the mirror's turn. The mirror lands first and
// switches EQ1 R auto-Q on, whose rule sets EQ1 R's bandwidth: that belongs to the click on auto-Q, made before the
// Reset, so it lands before the Reset, which leaves both bands at their defaults.
TEST_F (SetOffByALanding, LandsBeforeWhatWasStartedAfterWhatSetItOff)
{
    manager().setParamValueInGesture (ParamIds::eq1AutoQL, 1.0f);
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));

    for (int i = 0; i < 4; ++i)
        pumpPending();

    EXPECT_TRUE (allHold (ParamIds::eq1AutoQR, 0.0f));
    EXPECT_TRUE (allHold (ParamIds::eq1BandwidthR, 1.6f));
    EXPECT_TRUE (allHold (ParamIds::eq1BandwidthL, 1.6f));
}
} // namespace

namespace
{
class EditAfterASwitch : public HostAndPlugIn
{
};

// A knob of another band is held (a drag), the host writes EQ1 L gain 7.5 dB on the message thread, the user switches
// to snapshot 2 (which holds 0 dB) and types 7.5 dB before the recall's turn. The switch came first: its recall lands
// before the typed value, which then stands, though it equalled what was on show when typed.
TEST_F (EditAfterASwitch, StandsOverTheRecallStartedBeforeIt)
{
    manager().beginParamGesture (nullptr, ParamIds::eq1BandwidthR);
    hostParameter (gainL).setValue (positionOf (gainL, 7.5f));
    manager().setParamValueInGesture (ParamData::snapshotParamId, 1.0f);
    manager().setParamValueInGesture (gainL, 7.5f);
    manager().endParamGesture (nullptr, ParamIds::eq1BandwidthR);
    pumpPending();
    pumpPending();

    EXPECT_EQ (manager().getCurrentSnapshotNumber(), 1);
    EXPECT_TRUE (allHold (gainL, 7.5f));
}

// The same hold, then auto-Q switched on at EQ1 R (STEREO: its mirror switches it on at EQ1 L, whose rule sets EQ1 L's
// bandwidth), then the user types EQ1 L bandwidth 10 before the mirror's turn: the typed value stands over the rule's.
TEST_F (EditAfterASwitch, StandsOverWhatAnEarlierEditsMirrorSetsOff)
{
    manager().beginParamGesture (nullptr, ParamIds::eq1AutoQL);
    manager().setParamValueInGesture (ParamIds::eq1AutoQR, 1.0f);
    manager().setParamValueInGesture (ParamIds::eq1BandwidthL, 10.0f);
    manager().endParamGesture (nullptr, ParamIds::eq1AutoQL);
    pumpPending();
    pumpPending();

    EXPECT_TRUE (allHold (ParamIds::eq1AutoQL, 1.0f));
    EXPECT_TRUE (allHold (ParamIds::eq1BandwidthL, 10.0f));
}

// The clipboard holds EQ1 L gain 0 dB, the knob shows 6 dB and is held; the user clicks Paste, then moves the knob to
// the 6 dB on show before the command's turn. The click came first: the paste lands before the move, which then stands,
// though it equalled what was on show when made.
TEST_F (EditAfterASwitch, AMoveToTheValueOnShowStandsOverACommandClickedBeforeIt)
{
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::copy));
    pumpPending();
    manager().setParamValueInGesture (gainL, 6.0f);
    pumpPending();

    manager().beginParamGesture (nullptr, gainL);
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::paste));
    manager().setParamValue (nullptr, gainL, 6.0f);
    manager().endParamGesture (nullptr, gainL);
    pumpPending();
    pumpPending();

    EXPECT_TRUE (allHold (gainL, 6.0f));
}

// Auto-Q on at both EQ1s; with a knob of another band held, the user switches auto-Q off at EQ1 L (STEREO: its mirror
// switches it off at EQ1 R) and sets EQ1 R gain -7.5 dB before the mirror's turn. The switch came first: EQ1 R's rule
// is off when the gain lands, and its bandwidth stays as it was.
TEST_F (EditAfterASwitch, AGainStandsUnderTheAutoQSwitchSetOffBeforeIt)
{
    manager().setParamValueInGesture (ParamIds::eq1GainR, 4.5f);
    manager().setParamValueInGesture (ParamIds::eq1AutoQR, 1.0f);
    pumpPending();
    pumpPending();
    const auto bandwidthR = manager().getParamValue (ParamIds::eq1BandwidthR);
    ASSERT_NE (bandwidthR, AutoQSetter::bandwidthForGain (-7.5f));

    manager().beginParamGesture (nullptr, ParamIds::eq2GainL);
    manager().setParamValueInGesture (ParamIds::eq1AutoQL, 0.0f);
    manager().setParamValueInGesture (ParamIds::eq1GainR, -7.5f);
    manager().endParamGesture (nullptr, ParamIds::eq2GainL);
    pumpPending();
    pumpPending();

    EXPECT_TRUE (allHold (ParamIds::eq1AutoQR, 0.0f));
    EXPECT_TRUE (allHold (ParamIds::eq1GainR, -7.5f));
    EXPECT_TRUE (allHold (ParamIds::eq1BandwidthR, bandwidthR));
}

// Auto-Q on at both EQ1s, 4.5 dB; with a knob of another band held, the user sets EQ1 L gain -7.5 dB (STEREO: its
// mirror sets EQ1 R's) and switches auto-Q off at EQ1 R before the mirror's turn. The gain came first: its mirror lands
// while EQ1 R's rule is on, which sets EQ1 R's bandwidth for -7.5 dB before the switch.
TEST_F (EditAfterASwitch, AnAutoQSwitchStandsOverTheGainSetOffBeforeIt)
{
    manager().setParamValueInGesture (ParamIds::eq1GainR, 4.5f);
    manager().setParamValueInGesture (ParamIds::eq1AutoQR, 1.0f);
    pumpPending();
    pumpPending();
    const auto ruled = manager().getAutomatableParameter (ParamIds::eq1BandwidthR)->snapToLegalValue (AutoQSetter::bandwidthForGain (-7.5f));
    ASSERT_NE (manager().getParamValue (ParamIds::eq1BandwidthR), ruled);

    manager().beginParamGesture (nullptr, ParamIds::eq2GainL);
    manager().setParamValueInGesture (gainL, -7.5f);
    manager().setParamValueInGesture (ParamIds::eq1AutoQR, 0.0f);
    manager().endParamGesture (nullptr, ParamIds::eq2GainL);
    pumpPending();
    pumpPending();

    EXPECT_TRUE (allHold (ParamIds::eq1GainR, -7.5f));
    EXPECT_TRUE (allHold (ParamIds::eq1AutoQR, 0.0f));
    EXPECT_TRUE (allHold (ParamIds::eq1BandwidthR, ruled));
}

class TwoRestoresHandedOver : public HostAndPlugIn
{
};

// The host writes EQ2 L gain 7.5 dB from its thread, restores a project at 0 dB and, after the user clicked Copy,
// restores it again, both handed over; the user then clicks Paste. The Copy came after the first restore: it copies
// 0 dB, and the Paste leaves 0 dB, however late the restores land.
TEST_F (TwoRestoresHandedOver, KeepTheirPlacesAmongTheUsersActions)
{
    juce::MemoryBlock project;
    instance.getStateInformation (project);
    const auto gain2L = ParamIds::eq2GainL;
    const auto restoreHandedOver = [&]
    {
        BoundedMessageThreadLock::setGiveUpAtOnce (true);
        std::thread ([&] { instance.setStateInformation (project.getData(), (int) project.getSize()); }).join();
        BoundedMessageThreadLock::setGiveUpAtOnce (false);
    };

    hostWriteFromItsThread (gain2L, 7.5f);
    restoreHandedOver();
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::copy));
    restoreHandedOver();
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::paste));

    ASSERT_TRUE (hostWritesLanded());
    pumpPending();
    pumpPending();
    EXPECT_TRUE (allHold (gain2L, 0.0f));
}
} // namespace

namespace
{
class RestoreHandedOver : public HostAndPlugIn,
                          public ::testing::WithParamInterface<bool>
{
};

// The project holds 2 dB, the model 4 dB. The host restores the project from its thread while the message thread is
// busy beyond the host's wait, so the restore is handed over; the host then writes 6 dB (from its thread, or on the
// message thread). The restore was the host's earlier call: it lands first, and the write stands over it.
TEST_P (RestoreHandedOver, NeverLandsOverALaterHostWrite)
{
    const auto writeFromItsThread = GetParam();
    manager().setParamValueInGesture (gainL, 2.0f);
    juce::MemoryBlock project;
    instance.getStateInformation (project);
    manager().setParamValueInGesture (gainL, 4.0f);
    pumpPending();

    // the message thread is busy (the test does not run it) until the host's thread has given up waiting
    std::thread ([&] { instance.setStateInformation (project.getData(), (int) project.getSize()); }).join();

    if (writeFromItsThread)
        hostWriteFromItsThread (gainL, 6.0f);
    else
        hostParameter (gainL).setValue (positionOf (gainL, 6.0f));

    ASSERT_TRUE (hostWritesLanded());
    pumpPending();
    pumpPending();
    EXPECT_TRUE (allHold (gainL, 6.0f));
}

INSTANTIATE_TEST_SUITE_P (Writes, RestoreHandedOver, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "FromTheHostsThread" : "OnTheMessageThread"); });
} // namespace

namespace
{
class RefusedBytesHandedOver : public HostAndPlugIn
{
};

// The host restores 24 bytes of no known form from its thread while the message thread is busy, then saves, still
// waiting in vain: the bytes load nothing, so the save returns the state the model stands at, not the bytes.
TEST_F (RefusedBytesHandedOver, LeaveTheStateASaveReturns)
{
    manager().setParamValueInGesture (gainL, 4.0f);
    pumpPending();
    juce::MemoryBlock settled;
    instance.getStateInformation (settled);

    const juce::MemoryBlock junk ("not a state of any form", 24);
    juce::MemoryBlock saved;

    // the message thread is busy (the test does not run it) while each call gives up waiting for it
    std::thread ([&]
    {
        instance.setStateInformation (junk.getData(), (int) junk.getSize());
        instance.getStateInformation (saved);
    }).join();

    EXPECT_NE (saved, junk);
    SolvanePluginInstance reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (gainL), 4.0f) << "the project reopened";

    pumpPending();
    pumpPending();
    EXPECT_TRUE (allHold (gainL, 4.0f));
}
} // namespace

namespace
{
constexpr int gainR = ParamIds::eq1GainR;

/** The host's side: every notice the plug-in gives it, and those given while one of its calls runs. */
struct NoticeLog : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { hear ("change " + std::to_string (index)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { hear ("begin " + std::to_string (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { hear ("end " + std::to_string (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void hear (const std::string& line)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        (insideACall ? heardInside : heard).push_back (line);
    }

    void call (const std::function<void()>& c)
    {
        insideACall = true;
        c();
        insideACall = false;
    }

    std::vector<std::string> sorted()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto lines = heard;
        std::sort (lines.begin(), lines.end());
        return lines;
    }

    std::mutex mutex;
    std::atomic<bool> insideACall { false };
    std::vector<std::string> heard, heardInside;
};

class RestoreNotices : public HostAndPlugIn
{
protected:
    // a project with EQ1 gain at 2 dB on both channels (STEREO), restored over 0 dB
    juce::MemoryBlock projectAtTwoDecibels()
    {
        SolvanePluginInstance other;
        other.solvaneParamsManager->setParamValueInGesture (gainL, 2.0f);
        pumpPending();
        juce::MemoryBlock project;
        other.getStateInformation (project);
        return project;
    }
};

// The host restores: nothing is told to it from inside its call; afterwards it hears the two values that changed, as
// changes, without gestures (a host in a touch or latch mode would take gestures for the user's hand).
TEST_F (RestoreNotices, AHostsRestoreTellsTheChangedValuesAfterItAsChanges)
{
    const auto project = projectAtTwoDecibels();
    NoticeLog host;
    instance.addListener (&host);
    host.call ([&] { instance.setStateInformation (project.getData(), (int) project.getSize()); });
    pumpPending();
    pumpPending();
    instance.removeListener (&host);

    EXPECT_EQ (host.heardInside, std::vector<std::string>()) << "told from inside the host's restore";
    EXPECT_EQ (host.sorted(), (std::vector<std::string> { "change " + std::to_string (gainL), "change " + std::to_string (gainR) }));
    EXPECT_TRUE (allHold (gainL, 2.0f));
    EXPECT_TRUE (allHold (gainR, 2.0f));
}

/** The host's call on the message thread that finds a restore handed over still on its way. */
class CallAfterAHandOver : public RestoreNotices,
                           public ::testing::WithParamInterface<bool>
{
};

// The user sets EQ1 R to -7.5 dB (STEREO: the mirror onto the left is on its way), the host restores the project at
// 2 dB from its thread while the message thread is busy (handed over), then saves, or restores the project again, on
// the message thread. The mirror and the restore handed over land inside that call: the host hears of them only once
// its call has returned, and the restore stands in the model, the host's read-back and the project.
TEST_P (CallAfterAHandOver, TellsTheHostNothingFromInsideIt)
{
    const auto project = projectAtTwoDecibels();
    NoticeLog host;
    instance.addListener (&host);
    manager().setParamValueInGesture (gainR, -7.5f);

    BoundedMessageThreadLock::setGiveUpAtOnce (true);
    std::thread ([&] { instance.setStateInformation (project.getData(), (int) project.getSize()); }).join();
    BoundedMessageThreadLock::setGiveUpAtOnce (false);

    juce::MemoryBlock saved;
    host.call ([&]
    {
        if (GetParam())
            instance.getStateInformation (saved);
        else
            instance.setStateInformation (project.getData(), (int) project.getSize());
    });

    pumpPending();
    pumpPending();
    instance.removeListener (&host);

    EXPECT_EQ (host.heardInside, std::vector<std::string>()) << "told from inside the host's call";
    EXPECT_TRUE (allHold (gainL, 2.0f));
    EXPECT_TRUE (allHold (gainR, 2.0f));

    if (GetParam())
    {
        SolvanePluginInstance reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (gainL), 2.0f) << "the project the save returned";
    }
}

INSTANTIATE_TEST_SUITE_P (Calls, CallAfterAHandOver, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "Save" : "Restore"); });

// A preset file the user loads is the user's action: the host hears it as it lands, in gestures, as any edit.
TEST_F (RestoreNotices, AUsersPresetIsToldAsItLands)
{
    const auto folder = uniqueTempFolder ("action-order");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("two.tdrp");
    ASSERT_TRUE (PresetFile::save (file, projectAtTwoDecibels()));

    NoticeLog host;
    instance.addListener (&host);
    host.call ([&] { instance.presetCommands.loadChosen (file); });
    instance.removeListener (&host);
    folder.deleteRecursively();

    const auto l = std::to_string (gainL);
    EXPECT_NE (std::find (host.heardInside.begin(), host.heardInside.end(), "begin " + l), host.heardInside.end());
    EXPECT_NE (std::find (host.heardInside.begin(), host.heardInside.end(), "change " + l), host.heardInside.end());
    EXPECT_TRUE (allHold (gainL, 2.0f));
}
} // namespace

namespace
{
class PrepareFromAHostThread : public HostAndPlugIn
{
};

// The host's thread holds a lock of its own and prepares playback; the message thread meanwhile waits for that lock
// (a change told to a host whose callback takes it). The prepare ends without the message thread: the filters are
// ready for the audio thread at once, and the analyser takes the new rate once the message thread is free.
TEST_F (PrepareFromAHostThread, NeverWaitsForEverForTheMessageThread)
{
    std::mutex hostLock;
    std::atomic<bool> holding { false }, returned { false };

    std::thread host ([&]
    {
        const std::lock_guard<std::mutex> lock (hostLock);
        holding = true;
        instance.prepareToPlay (96000.0, 256);
        returned = true;
    });

    while (! holding)
        std::this_thread::yield();

    // try_lock in a loop (ThreadSanitizer does not see a timed lock taken)
    const auto gotTheHostsLock = [&]
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (8);

        while (! hostLock.try_lock())
        {
            if (std::chrono::steady_clock::now() > giveUpAt)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }();

    if (gotTheHostsLock)
        hostLock.unlock();
    else
        pumpUntil ([&] { return returned.load(); }, 20000);   // lets the stuck call through, so the test ends

    host.join();
    ASSERT_TRUE (gotTheHostsLock) << "prepareToPlay waited for the message thread while holding the host's lock";
    EXPECT_EQ (instance.dspEqManager.getDspEq().getNumChannels(), 2) << "the filters are prepared";
    EXPECT_TRUE (pumpUntil ([&] { return instance.fftProcessor.getSampleRate() == 96000.0; }, 10000))
        << "the analyser takes the rate on the message thread";

    manager().setParamValueInGesture (gainL, 5.0f);
    pumpPending();
    EXPECT_TRUE (allHold (gainL, 5.0f)) << "the model still answers";
}
} // namespace

namespace
{
/** A host that saves its project from inside every notice: a begin, a change and an end of each value. */
struct SavingOnEveryNotice : public juce::AudioProcessorListener
{
    explicit SavingOnEveryNotice (SolvanePluginInstance& i) : instance (i) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; save(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { save(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { save(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void save()
    {
        if (std::exchange (saving, true))
            return;

        instance.getStateInformation (saved);
        ++saves;
        saving = false;
    }

    SolvanePluginInstance& instance;
    juce::MemoryBlock saved;
    bool saving = false;
    int saves = 0, changes = 0;
};

class ResetInASavingHost : public HostAndPlugIn
{
};

// Reset clicked in a host that saves inside every notice: the state is written once per value that changed at most,
// not once per notice (three notices a value: the click took a second, and half a minute under a sanitizer). Counted
// in heap allocations, against those of writing the state once.
TEST_F (ResetInASavingHost, WritesTheStateOnlyWhenTheModelChanged)
{
    for (int id = 0; id < ParamData::snapshotParamId; ++id)
        manager().setParamValueInGesture (id, manager().getParamValue (id) + 3.0f);

    pumpPending();
    pumpPending();

    std::int64_t oneSave = 0;
    {
        juce::MemoryBlock state;
        const AllocationCounter counter;
        SolvaneStateWriter::write (manager(), state);
        oneSave = counter.count();
    }

    SavingOnEveryNotice host (instance);
    instance.addListener (&host);
    std::int64_t reset = 0;
    {
        const AllocationCounter counter;
        instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));

        for (int i = 0; i < 6; ++i)
            pumpPending();

        reset = counter.count();
    }
    instance.removeListener (&host);

    ASSERT_GT (host.changes, 10);
    EXPECT_GT (host.saves, 2 * host.changes) << "the host saved at every notice";
    EXPECT_LT (reset, (host.changes + 2) * oneSave) << reset << " allocations, one save " << oneSave << "; " << host.saves << " saves, " << host.changes << " values changed";

    SolvanePluginInstance reopened;
    reopened.setStateInformation (host.saved.getData(), (int) host.saved.getSize());
    EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (gainL), 0.0f) << "the last save holds the reset";
    EXPECT_TRUE (allHold (gainL, 0.0f));
}
} // namespace
