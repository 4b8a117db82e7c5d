/*
 * Tests what a host sees of the processor's 86 parameters: their ids and identifiers, flags,
 * defaults, texts and the path of writes between host and model. The HostParameters fixture gives
 * each test a fresh processor and its manager, with helpers to reach a parameter by id and turn a
 * real value into a host position. Host writes on the message thread reach the manager at once,
 * while writes from another thread are delivered later on the message thread, so tests pump
 * messages before checking. Model changes move the host parameter without being echoed back, and a
 * state load wins over host writes still queued.
 */
#include "ParamsTestSupport.h"

#include <params/TdDawParameterChoice.h>

#include "StateFixtures.h"

#include <support/MessageFixture.h>

#include <limits>
#include <set>
#include <thread>

using namespace solvanor::test;

namespace
{
// The manager reference is declared after the processor so it binds only once the processor
// exists; swapping these two members would bind it to an unconstructed object.
class HostParameters : public MessageFixture
{
protected:
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();

    // Assumes every parameter at a host index is a TdDawParameter; the cast result is dereferenced
    // without a check.
    TdDawParameter& param (int id) { return *dynamic_cast<TdDawParameter*> (processor.getParameters()[id]); }
    // Uses the parameter's own range, so tests can state expectations in real values; positionOf
    // (27, 6.0) is the position a host writes to set id 27 to 6.
    float positionOf (int id, double real) { return (float) param (id).getRange().convertTo0to1 (real); }
};

/** Counts what the host hears of one parameter. */
struct HostSide : public juce::AudioProcessorParameter::Listener
{
    // Counts of host listener calls, used to check that a model change is heard once and a host
    // write never comes back.
    int values = 0, gestures = 0;
    void parameterValueChanged (int, float) override { ++values; }
    void parameterGestureChanged (int, bool) override { ++gestures; }
};

/** Notes the thread a change arrived on. */
struct ThreadCheckingListener : public TdParamsManager::AutomatableParamListener
{
    // Atomic because the listener runs on whichever thread delivers the change while the test
    // thread reads it.
    std::atomic<int> calls { 0 };
    std::atomic<bool> onMessageThread { false };

    void paramValueChanged (int, float) override
    {
        // Keeps only the last call's thread, which is enough because the test expects exactly one
        // call.
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        ++calls;
    }
};
} // namespace

TEST_F (HostParameters, IdsAreTheHostIndexesWithTheFixedIdentifiers)
{
    ASSERT_EQ (processor.getParameters().size(), 86);

    // Samples at both ends and between parameter groups; each identifier ends with its id.
    const std::map<int, juce::String> expected { { 0, "EQ MODE0" }, { 3, "OUT LEVEL L3" }, { 4, "OUT LEVEL R3" },
                                                 { 11, "LPF L bypass11" }, { 12, "BYP R bypass12" },
                                                 { 40, "BYP R bypass40" }, { 48, "BYP R bypass48" },
                                                 { 84, "EQ4 R shelf enable84" }, { 85, "1420_SNAPSHOT_85_070000" } };

    for (auto& [id, identifier] : expected)
        EXPECT_EQ (param (id).getParameterID(), identifier) << id;

    std::set<juce::String> identifiers;
    std::set<int> hashes;

    for (int id = 0; id < 86; ++id)
    {
        EXPECT_EQ (processor.getParameters()[id]->getParameterIndex(), id);
        EXPECT_EQ (param (id).getParamId(), id);
        identifiers.insert (param (id).getParameterID());
        // Hash codes must be distinct as well as the strings, so a host keying by hash still tells
        // every parameter apart.
        hashes.insert (param (id).getParameterID().hashCode());
    }

    EXPECT_EQ (identifiers.size(), 86u);
    EXPECT_EQ (hashes.size(), 86u);
}

TEST_F (HostParameters, EveryParameterIsAContinuousMetaParameterButTheSnapshotSelector)
{
    for (int id = 0; id < 86; ++id)
    {
        SCOPED_TRACE (id);
        auto& p = param (id);
        EXPECT_TRUE (p.isMetaParameter());
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isOrientationInverted());
        EXPECT_TRUE (p.getLabel().isEmpty());
        EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (p.getName (3), juce::String (ParamData::paramName[(size_t) id]));
        // Only the snapshot selector, id 85, is discrete, with 32 steps; all others report JUCE's
        // default step count.
        EXPECT_EQ (p.isDiscrete(), id == 85);
        EXPECT_EQ (p.getNumSteps(), id == 85 ? 32 : juce::AudioProcessor::getDefaultNumParameterSteps());
    }
}

TEST_F (HostParameters, DefaultsAreTheNearestSteps)
{
    // Defaults are checked as positions of their real values, and the manager reports the same
    // real values.
    EXPECT_FLOAT_EQ (param (33).getDefaultValue(), positionOf (33, 1998.0));
    EXPECT_FLOAT_EQ (param (17).getDefaultValue(), positionOf (17, 132.0));
    EXPECT_FLOAT_EQ (param (27).getDefaultValue(), 0.5f);
    EXPECT_EQ (manager.getParamValue (33), 1998.0f);
    EXPECT_EQ (manager.getParamValue (13), 38000.0f);
}

// A host that writes on the message thread (and then, say, reads the state back or restores
// one) sees its write in the model at once.
TEST_F (HostParameters, AHostWriteOnTheMessageThreadReachesTheManagerOnceAndAtOnce)
{
    RecordingListener listener;
    HostSide host;
    manager.addParamListener (&listener, 27, TdParamsManager::registerOnly);
    param (27).addListener (&host);

    param (27).setValue (positionOf (27, 6.0));
    // The first write arrives synchronously, exactly once; the second write of the same value adds
    // nothing.
    EXPECT_EQ (listener.countValues (27), 1);
    EXPECT_FLOAT_EQ (manager.getParamValue (27), 6.0f);
    param (27).setValue (positionOf (27, 6.0));
    // The condition never holds, so this pumps messages for the whole limit, letting any queued
    // echo arrive before counting.
    pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (listener.countValues (27), 1);
    EXPECT_EQ (host.values, 0);   // not echoed back to the host
    param (27).removeListener (&host);
}

TEST_F (HostParameters, AHostWriteFromAnotherThreadArrivesOnTheMessageThread)
{
    ThreadCheckingListener listener;
    manager.addParamListener (&listener, 19, TdParamsManager::registerOnly);

    // The write is made on a separate thread, like a host's audio thread, and joined before
    // pumping.
    std::thread audio ([this] { param (19).setValue (positionOf (19, -3.0)); });
    audio.join();

    // ASSERT stops the test if delivery never comes, since the next checks would then read stale
    // values.
    ASSERT_TRUE (pumpUntil ([&] { return listener.calls.load() == 1; }));
    EXPECT_TRUE (listener.onMessageThread.load());
    EXPECT_FLOAT_EQ (manager.getParamValue (19), -3.0f);
}

TEST_F (HostParameters, NonFiniteHostWritesAreIgnored)
{
    const auto before = param (19).getValue();
    param (19).setValue (std::numeric_limits<float>::quiet_NaN());
    param (19).setValue (std::numeric_limits<float>::infinity());
    pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (param (19).getValue(), before);
    // Id 19 stays at its default of 0 in the model as well as on the host side.
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
}

TEST_F (HostParameters, AModelChangeMovesTheHostParameterWithoutComingBack)
{
    RecordingListener listener;
    HostSide host;
    manager.addParamListener (&listener, 21, TdParamsManager::registerOnly);
    param (21).addListener (&host);

    // A model write with no source moves the host parameter and tells the host once; begin and end
    // of a gesture give two host gesture calls.
    manager.setParamValue (nullptr, 21, 2.8f);
    EXPECT_FLOAT_EQ (param (21).getValue(), positionOf (21, 2.8));
    EXPECT_EQ (host.values, 1);

    manager.beginParamGesture (nullptr, 21);
    manager.endParamGesture (nullptr, 21);
    EXPECT_EQ (host.gestures, 2);

    pumpUntil ([] { return false; }, 50);
    // The model listener still counts one, so the host-side move did not come back as a second
    // model change.
    EXPECT_EQ (listener.countValues (21), 1);
    param (21).removeListener (&host);
}

TEST_F (HostParameters, TextsOfPositions)
{
    EXPECT_EQ (param (17).getText (0.5f, 10), "248 Hz");
    EXPECT_EQ (param (27).getText (0.5f, 10), "0.0 dB");
    EXPECT_EQ (param (0).getText (1.0f, 10), "DUAL MONO");
    // The selector's 32 steps sit at k/31; position 16/31 is step 16, shown counting from 1 as
    // "17".
    EXPECT_EQ (param (85).getText (16.0f / 31.0f, 10), "17");
}

TEST_F (HostParameters, TypedTextsGivePositions)
{
    auto& gain = param (27);
    // Spaces, a sign and a decimal comma are accepted; unreadable text gives 0.5, and 99 lies past
    // the top so clamps to 1.
    EXPECT_FLOAT_EQ (gain.getValueForText ("+ 3,5 dB"), positionOf (27, 3.5));
    EXPECT_FLOAT_EQ (gain.getValueForText ("-6"), positionOf (27, -6.0));
    EXPECT_FLOAT_EQ (gain.getValueForText ("no digits"), 0.5f);
    EXPECT_FLOAT_EQ (gain.getValueForText ("99"), 1.0f);

    auto& snapshot = param (85);
    EXPECT_FLOAT_EQ (snapshot.getValueForText ("17"), 16.0f / 31.0f);
    // "33" is beyond the 32 snapshots and, like empty text, gives position 0.
    EXPECT_FLOAT_EQ (snapshot.getValueForText ("33"), 0.0f);
    EXPECT_FLOAT_EQ (snapshot.getValueForText (""), 0.0f);
}

// What a host's text entry passes on: a number beyond a double reads as an infinity and goes to the end of
// the range it lies beyond, for step tables, intervals and switches alike.
TEST_F (HostParameters, TextsBeyondADoubleGiveTheEndTheyLieBeyond)
{
    // Four hundred nines overflow a double to infinity; only ids 0 to 84 are checked, leaving out
    // the selector.
    const auto nines = juce::String::repeatedString ("9", 400);

    for (int id = 0; id < 85; ++id)
    {
        SCOPED_TRACE (id);
        auto& p = param (id);
        EXPECT_EQ (p.getValueForText (nines), 1.0f);
        EXPECT_EQ (p.getValueForText (nines + " kHz"), 1.0f);
        EXPECT_EQ (p.getValueForText ("+" + nines), 1.0f);
        EXPECT_EQ (p.getValueForText ("-" + nines), 0.0f);
    }

    // Id 19's top end reads back as +15.0 dB.
    EXPECT_EQ (param (19).getText (param (19).getValueForText (nines), 20), "+15.0 dB");
}

TEST_F (HostParameters, KiloHertzAndWordTextsReadBackToTheirValues)
{
    const std::vector<std::pair<int, const char*>> cases { { 13, "38 kHz" }, { 14, "2 kHz" }, { 64, "5 kHz" },
                                                           { 33, "2.01 kHz" }, { 0, "DUAL MONO" }, { 0, "ms mode" },
                                                           { 5, "BYPASSED" }, { 1, "OFF" }, { 21, "SHARP" },
                                                           { 21, "WIDE" }, { 57, "BROAD" }, { 58, "SHARP" },
                                                           { 38, "Q = 4.8" }, { 65, "24db/oct" } };

    for (auto [id, text] : cases)
    {
        auto& p = param (id);
        // The expected text is the typed text upper-cased, with "db/oct" and "kHz" restored to the
        // case the parameter prints.
        EXPECT_EQ (p.getText (p.getValueForText (text), 20), juce::String (text).toUpperCase().replace ("DB/OCT", "db/oct")
                                                                 .replace ("KHZ", "kHz"))
            << id << " " << text;
    }
}

TEST_F (HostParameters, EveryTextReadsBackToItsValue)
{
    for (int id = 0; id < 85; ++id)
    {
        auto& p = param (id);
        // A range ending at 1 with no interval marks a switch, whose text at inner positions names
        // only its rounded state.
        const auto isSwitch = p.getRange().end == 1.0 && p.getRange().interval == 0.0;

        for (float position : { 0.0f, 0.13f, 0.37f, 0.5f, 0.81f, 1.0f })
        {
            if (isSwitch && position != 0.0f && position != 1.0f)
                continue;   // a switch's text names its rounded state


            const auto text = p.getText (position, 20);
            // Snapped real values are compared rather than positions, because the printed text
            // rounds the value.
            EXPECT_EQ (p.getSnappedRealValue (p.getValueForText (text)), p.getSnappedRealValue (position))
                << "id " << id << " text " << text;
        }
    }
}

// Writes from other threads reach the model in the order the host made them: a snapshot switch
// followed by an edit puts the edit into the snapshot switched to, not into the one being left.
TEST_F (HostParameters, HostWritesFromAnotherThreadApplyInTheOrderMade)
{
    std::thread audio ([this]
    {
        // Position 3/31 selects snapshot 3; the edit that follows must land in snapshot 3, not
        // snapshot 0.
        param (85).setValue (3.0f / 31.0f);
        param (27).setValue (positionOf (27, 6.0));
    });
    audio.join();

    // Waits both for the number to change and for the recall to finish, since the edit applies
    // only after the recall.
    ASSERT_TRUE (pumpUntil ([&] { return manager.getCurrentSnapshotNumber() == 3 && ! manager.isRecallPending(); }));
    pumpUntil ([] { return false; }, 50);
    EXPECT_FLOAT_EQ (manager.getParamValue (27), 6.0f);
    EXPECT_FLOAT_EQ (manager.getPreset().snapshots[3][27], 6.0f);
    EXPECT_FLOAT_EQ (manager.getPreset().snapshots[0][27], 0.0f);
}

// A state load wins over every host write made before it, also one still on its way from
// another thread.
TEST_F (HostParameters, AStateLoadWinsOverEarlierHostWrites)
{
    // A 32-row state with id 0 at 2, id 19 at -3 and all else 0.
    const auto state = StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [] (int, int id) {
        return juce::var (id == 0 ? 2.0 : (id == 19 ? -3.0 : 0.0));
    }));

    std::thread audio ([this] { param (19).setValue (positionOf (19, 9.0)); param (20).setValue (positionOf (20, 4.0)); });
    audio.join();

    // The thread has joined but its writes may still be queued for the message thread; the load
    // must override them.
    manager.setStateInformation (state.getData(), (int) state.getSize());
    pumpUntil ([] { return false; }, 50);

    EXPECT_FLOAT_EQ (manager.getParamValue (19), -3.0f);
    EXPECT_FLOAT_EQ (manager.getParamValue (20), 0.0f);
    EXPECT_FLOAT_EQ (param (19).getValue(), positionOf (19, -3.0));
    EXPECT_FLOAT_EQ (param (20).getValue(), positionOf (20, 0.0));
}
