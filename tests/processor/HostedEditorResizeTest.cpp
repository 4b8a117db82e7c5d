// The editors of the built plug-ins, hosted through JUCE's VST3 and LV2 hosting on the desktop, their frames
// resized as a host resizes them: the plug-in takes each size as its scale. Links JUCE (with its hosting) and the
// display preparation, and no product library.

#include "HostedPlugins.h"

#include <support/WindowFixture.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace solvanor::test;

// The scale the plug-in saves: setting 4 ("SCALE FACTOR") of its state, which the wrappers carry as JUCE base64
// text (VST3: the "IComponent" element of the host's XML; LV2: the state's StateString literal).
double savedScale (juce::AudioPluginInstance& plugin, bool lv2)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    juce::String text;

    if (lv2)
    {
        text = block.toString().fromFirstOccurrenceOf ("StateString>", false, false)
                   .fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    }
    else if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
    {
        if (auto* component = xml->getChildByName ("IComponent"))
            text = component->getAllSubText().trim();
    }

    juce::MemoryBlock own;

    if (text.isEmpty() || ! own.fromBase64Encoding (text))
        return -1.0;

    const auto tree = juce::ValueTree::readFromData (own.getData(), own.getSize());

    for (const auto& setting : tree.getChildWithName ("SETTINGS"))
        if ((int) setting.getProperty ("PARAM_ID") == 4)
            return (double) setting.getProperty ("VALUE");

    return -1.0;
}

class HostedEditor : public WindowFixture
{
protected:
    // Opens the editor on the desktop and drags its frame to each size, as a host's frame drag resizes it: the
    // plug-in must take the size as its scale, and the frame must end at the size that scale gives (through LV2 the
    // frame is kept as given, the content in its corner, and the scale chosen stays).
    void expectFrameSizesBecomeTheScale (juce::AudioPluginInstance& plugin, bool lv2)
    {
        plugin.setPlayConfigDetails (2, 2, sampleRate, preparedBlockSize);
        plugin.prepareToPlay (sampleRate, preparedBlockSize);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);

        // Settled: the frame's size unchanged for 200 ms.
        const auto settle = [&]
        {
            auto last = editor->getBounds();
            auto since = juce::Time::getMillisecondCounterHiRes();
            processUntil (plugin, [&]
            {
                if (editor->getBounds() != last)
                {
                    last = editor->getBounds();
                    since = juce::Time::getMillisecondCounterHiRes();
                }

                return juce::Time::getMillisecondCounterHiRes() - since > 200.0;
            });
        };

        settle();
        ASSERT_EQ (editor->getWidth(), 1250);
        ASSERT_EQ (editor->getHeight(), 738);

        struct Case
        {
            int w, h;
            double scale; // < 0: a frame off the window's shape
        };

        const Case cases[] = { { 1600, 944, 1.6 }, { 800, 472, 0.8 }, { 1400, 738, -1.0 }, { 1250, 738, 1.25 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
            editor->setSize (c.w, c.h);
            settle();

            const auto s = savedScale (plugin, lv2);
            ASSERT_GT (s, 0.0) << "no scale in the saved state";

            // Through LV2 a frame is no scale chosen (suil's hosts keep what the plug-in asks as their frame's
            // smallest, so a scale that followed the frame could never go back down): the saved scale stays, and the
            // frame stays as the host gave it, the content in its corner.
            if (lv2)
            {
                EXPECT_NEAR (s, 1.25, 1.0e-6);
                EXPECT_EQ (editor->getWidth(), c.w);
                EXPECT_EQ (editor->getHeight(), c.h);
                continue;
            }

            if (c.scale > 0.0)
            {
                EXPECT_NEAR (s, c.scale, 1.0e-3);
            }

            // The frame is what the scale draws: 1000 s x 590 s (within the rounding of each).
            EXPECT_NEAR (editor->getWidth(), 1000.0 * s, 1.0);
            EXPECT_NEAR (editor->getHeight(), 590.0 * s, 1.0);
        }

        editor.reset();
        processUntil (plugin, [] { return true; });
        plugin.releaseResources();
    }
};
} // namespace

TEST_F (HostedEditor, Vst3FrameSizesBecomeTheScale)
{
    auto plugin = loadVst3();
    ASSERT_NE (plugin, nullptr);
    expectFrameSizesBecomeTheScale (*plugin, false);
}

TEST_F (HostedEditor, Lv2FramesAreKeptAndTheScaleChosenStays)
{
    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);
    expectFrameSizesBecomeTheScale (*plugin, true);
}
