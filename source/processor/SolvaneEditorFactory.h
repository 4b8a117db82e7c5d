#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** Builds the plug-in's editor window. The processor asks for it in createEditor; the editor
    library provides it, so the processor never depends on the views. Message thread. */
juce::AudioProcessorEditor* createSolvaneEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager);
