#include "SolvaneAudioProcessorEditor.h"

#include "processor/SolvaneEditorFactory.h"
#include "processor/SolvanePluginInstance.h"

namespace
{
// The design space is 1250 units wide; at the default scale of 1.25 the window is 1250 x 738.
constexpr int defaultWidth = 1250;
constexpr int defaultHeight = 738;
} // namespace

SolvaneAudioProcessorEditor::SolvaneAudioProcessorEditor (SolvanePluginInstance& processor, SolvaneParamsManager& manager)
    : juce::AudioProcessorEditor (processor),
      paramsManager (manager),
      mainMenu (manager, processor)
{
    addAndMakeVisible (mainMenu);
    setSize (defaultWidth, defaultHeight);
}

SolvaneAudioProcessorEditor::~SolvaneAudioProcessorEditor() = default;

void SolvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void SolvaneAudioProcessorEditor::resized()
{
    mainMenu.setBounds (getLocalBounds().removeFromTop (31));
}

juce::AudioProcessorEditor* createSolvaneEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager)
{
    return new SolvaneAudioProcessorEditor (processor, paramsManager);
}
