#pragma once

#include "MainMenu.h"
#include "lookandfeel/SharedTindralLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The plug-in's editor window. Built by the processor's createEditor and owned by the host,
    which deletes it before the processor.

    Message thread.
*/
class SolvaneAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    SolvaneAudioProcessorEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager);
    ~SolvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    MainMenu& getMainMenu() noexcept { return mainMenu; }

private:
    SolvaneParamsManager& paramsManager;

    // The product's default look-and-feel, shared by every open editor; released after the views.
    SharedTindralLookAndFeel lookAndFeel;
    MainMenu mainMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditor)
};
