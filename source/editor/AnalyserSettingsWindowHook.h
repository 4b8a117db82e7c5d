#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SolvaneParamsManager;
class SolvanePluginInstance;

/** Where the menu bar gets its analyser settings window: a floating window, centred on the processor's editor,
    that deletes itself when the user closes it after calling onClose. Returns the window (hold it through a
    SafePointer only), or null when no window can be made.

    Message thread. */
namespace AnalyserSettingsWindowHook
{
juce::Component* open (SolvaneParamsManager& paramsManager, SolvanePluginInstance& processor, std::function<void()> onClose);
} // namespace AnalyserSettingsWindowHook
