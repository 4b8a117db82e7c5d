// Loads the built plug-ins the way hosts do, through JUCE's VST3 and LV2 hosting, and checks what
// they declare and that audio passes through them unchanged. Links JUCE (with its hosting) and no
// product library: each plug-in brings its own JUCE.

#include "HostedPlugins.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace solvanor::test;

// The 86 host parameter names in id order, one a line.
juce::StringArray loadParameterNames()
{
    juce::StringArray names;
    names.addLines (juce::File (SOLVANOR_PARAMETER_NAMES_FILE).loadFileAsString().trimEnd());
    return names;
}

// Five seconds of noise in blocks of blockSize: every output sample must equal its input sample.
void expectBitTransparent (juce::AudioPluginInstance& plugin, int blockSize)
{
    SCOPED_TRACE ("block size " + std::to_string (blockSize));
    plugin.setPlayConfigDetails (2, 2, sampleRate, preparedBlockSize);
    plugin.prepareToPlay (sampleRate, preparedBlockSize);

    juce::Random random (blockSize);
    juce::AudioBuffer<float> block (2, blockSize), expected (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = static_cast<int> (5 * sampleRate);
    int mismatches = 0;

    for (int position = 0; position < total; position += blockSize)
    {
        const auto n = std::min (blockSize, total - position);
        block.setSize (2, n, false, false, true);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

        expected.makeCopyOf (block, true);
        midi.clear();
        plugin.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            if (std::memcmp (block.getReadPointer (c), expected.getReadPointer (c), sizeof (float) * size_t (n)) != 0)
                ++mismatches;
    }

    plugin.releaseResources();
    EXPECT_EQ (mismatches, 0);
}

void expectStereoEffect (juce::AudioPluginInstance& plugin)
{
    EXPECT_EQ (plugin.getName(), "Solvanor");
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin.getBusCount (true), 1);
    EXPECT_EQ (plugin.getBusCount (false), 1);
    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);
}

// A host that writes parameters and then restores a state at once (a validator's state test, a
// host's own undo) must find the restored parameters and state, every time.
//
// The writes leave out the parameters whose change makes the plug-in change others on its own
// message thread (the channel mode, the snapshot selector, the auto-Q switches): JUCE plug-ins on
// Linux run a message thread of their own, and JUCE's host hands what the plug-in reports from it
// back to the plug-in a frame later, after the restore, as a new write.
//
// deliverWrites runs between the writes and the restore: what the format needs for written
// parameters to reach the plug-in at all before it is told to restore.
void expectRestoresWinOverEarlierWrites (juce::AudioPluginInstance& plugin, const std::function<void()>& deliverWrites)
{
    plugin.setPlayConfigDetails (2, 2, sampleRate, preparedBlockSize);
    plugin.prepareToPlay (sampleRate, preparedBlockSize);

    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) != "Bypass")
            own.add (parameter);

    ASSERT_EQ (own.size(), 86);
    juce::Random rng (11);

    const auto changesOthers = [] (const juce::String& name)
    {
        return name == "EQ MODE" || name == "SNAPSHOT" || name.endsWith ("autoQ");
    };

    // A third of them, or all of them.
    const auto writeRandomParameters = [&] (bool all)
    {
        for (auto* parameter : own)
            if ((all || rng.nextInt (3) == 0) && ! changesOthers (parameter->getName (64)))
                parameter->setValue (rng.nextFloat());
    };

    const auto values = [&]
    {
        std::vector<float> v;
        for (auto* parameter : own)
            v.push_back (parameter->getValue());
        return v;
    };

    const auto state = [&]
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    };

    // The plug-in tells the host what a host's call changed on a later turn of its own message thread (a restore
    // tells nothing from inside itself), so two equal readings prove nothing: that thread may not have had its turn
    // in between. A save from the host's thread waits for that thread, which first handles what was posted before the
    // save; once the save has returned the plug-in has told, and the next block hands it to the host (LV2 reports in
    // its output port). Twice: a restore the plug-in handed over, had its message thread been busy past the host's
    // wait, lands inside the first save and tells once that save has returned.
    const auto letThePlugInAnswer = [&]
    {
        for (int i = 0; i < 2; ++i)
        {
            state();
            processUntil (plugin, [] { return true; });
        }
    };

    // The earlier state, once everything written has arrived. Every parameter a round may write
    // is written here, so that the restore below has the plug-in report each of them: JUCE's LV2
    // host starts from the defaults as the plug-in's description prints them (six digits), which
    // name the same steps as the plug-in's own positions but are not equal to them.
    writeRandomParameters (true);
    deliverWrites();
    letThePlugInAnswer();
    const auto earlierState = state();

    // The parameters as the restored state sets them: a host position between two steps of a
    // parameter reads back as the step the plug-in took.
    plugin.setStateInformation (earlierState.getData(), (int) earlierState.getSize());
    letThePlugInAnswer();
    const auto earlierValues = values();
    ASSERT_EQ (state(), earlierState);

    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        writeRandomParameters (false);
        deliverWrites();
        plugin.setStateInformation (earlierState.getData(), (int) earlierState.getSize());
        letThePlugInAnswer();
        const auto now = values();

        if (now != earlierValues || state() != earlierState)
        {
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ (now[i], earlierValues[i]) << own[(int) i]->getName (64);

            FAIL() << "state " << (state() == earlierState ? "equal" : "differs");
        }
    }

    plugin.releaseResources();
}

class HostedPlugin : public ::testing::Test
{
private:
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace

TEST_F (HostedPlugin, Vst3DeclaresAStereoEffectWithItsParameters)
{
    auto plugin = loadVst3();
    ASSERT_NE (plugin, nullptr);

    expectStereoEffect (*plugin);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (plugin->producesMidi());

    // The wrapper appends its own "Bypass" after the plug-in's parameters.
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 87);
    EXPECT_EQ (parameters[86]->getName (64), "Bypass");

    const auto expectedNames = loadParameterNames();
    ASSERT_EQ (expectedNames.size(), 86);

    for (int id = 0; id < 86; ++id)
        EXPECT_EQ (parameters[id]->getName (128), expectedNames[id]) << "id " << id;
}

TEST_F (HostedPlugin, Vst3PassesAudioThroughUnchanged)
{
    auto plugin = loadVst3();
    ASSERT_NE (plugin, nullptr);

    // The VST3 wrapper cannot take blocks above the prepared size: those are tested on the
    // processor itself.
    for (auto blockSize : { 512, 1, 7, 511 })
        expectBitTransparent (*plugin, blockSize);
}

TEST_F (HostedPlugin, Vst3RestoredStateWinsOverParametersWrittenJustBefore)
{
    auto plugin = loadVst3();
    ASSERT_NE (plugin, nullptr);
    // VST3 hands a write to the plug-in at once.
    expectRestoresWinOverEarlierWrites (*plugin, [] {});
}

TEST_F (HostedPlugin, Lv2DeclaresAStereoEffectWithItsParameters)
{
    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);

    expectStereoEffect (*plugin);
    EXPECT_TRUE (plugin->producesMidi());

    // JUCE's LV2 host lists the parameters by URI and adds a "Bypass" of its own for the
    // "enabled" port: compare the names as sets.
    juce::StringArray names;
    for (auto* parameter : plugin->getParameters())
        names.add (parameter->getName (128));

    ASSERT_EQ (names.size(), 87);
    ASSERT_TRUE (names.contains ("Bypass"));
    names.removeString ("Bypass");
    auto expectedNames = loadParameterNames();
    names.sort (false);
    expectedNames.sort (false);
    EXPECT_EQ (names, expectedNames);
}

TEST_F (HostedPlugin, Lv2PassesAudioThroughUnchangedAlsoInBlocksAboveThePreparedSize)
{
    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);

    for (auto blockSize : { 512, 1, 7, 511, 1024, 4096 })
        expectBitTransparent (*plugin, blockSize);
}

TEST_F (HostedPlugin, Lv2RestoredStateWinsOverParametersWrittenBeforeIt)
{
    // The VST3 build loaded first into the same process, as hosts that offer both formats do: the
    // two builds must share nothing (they did share the saved-state reader's identifiers).
    auto vst3 = loadVst3();
    ASSERT_NE (vst3, nullptr);

    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);

    // JUCE's LV2 host keeps a write until the next block and restores a state at once, so a
    // write made just before a restore reaches the plug-in after it: a host processes a block
    // (and runs its message loop) in between.
    expectRestoresWinOverEarlierWrites (*plugin, [&plugin] { processUntil (*plugin, [] { return true; }); });
}

TEST (Lv2Bundle, Lv2InfoListsTwoAudioPortsEachWayAndTheParameters)
{
    ASSERT_TRUE (juce::File ("/usr/bin/lv2info").existsAsFile()) << "lv2info (lilv-utils) is missing";

    const juce::File bundle (SOLVANOR_LV2_BUNDLE);
    const auto lv2Path = "LV2_PATH=" + bundle.getParentDirectory().getFullPathName();

    auto runLv2info = [&lv2Path] (juce::StringArray arguments)
    {
        arguments.insert (0, "lv2info");
        arguments.insert (0, lv2Path);
        arguments.insert (0, "env");
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (arguments));
        const auto text = process.readAllProcessOutput();
        EXPECT_EQ (process.getExitCode(), 0u) << text;
        return text;
    };

    const auto output = runLv2info ({ SOLVANOR_LV2_URI });
    const auto description = juce::File::createTempFile (".ttl");
    runLv2info ({ "-p", description.getFullPathName(), SOLVANOR_LV2_URI });

    // Each port is a block of lines starting with "Port <n>:" that lists its types.
    int audioInputs = 0, audioOutputs = 0;
    juce::StringArray blocks;
    blocks.addTokens (output.replace ("\tPort ", "\x01"), "\x01", {});

    for (const auto& block : blocks)
    {
        if (! block.contains ("lv2core#AudioPort"))
            continue;

        audioInputs += block.contains ("lv2core#InputPort") ? 1 : 0;
        audioOutputs += block.contains ("lv2core#OutputPort") ? 1 : 0;
    }

    EXPECT_EQ (audioInputs, 2) << output;
    EXPECT_EQ (audioOutputs, 2) << output;

    // The parameters are the plug-in's patch:writable properties, listed in its description as
    // "<...#writable> <uri> , <uri> , ... ;".
    const auto turtle = description.loadFileAsString();
    description.deleteFile();
    const auto writable = turtle.fromFirstOccurrenceOf ("patch#writable>", false, false).upToFirstOccurrenceOf (";", false, false);
    int parameters = 0;
    for (auto index = writable.indexOf ("<"); index >= 0; index = writable.indexOf (index + 1, "<"))
        ++parameters;

    EXPECT_EQ (parameters, 86) << turtle.substring (0, 2000);
}
