#include "AnalyserSettingsWindowHook.h"

namespace AnalyserSettingsWindowHook
{
juce::Component* open (SolvaneParamsManager&, SolvanePluginInstance&, std::function<void()>)
{
    // The analyser settings window is not part of this build yet.
    return nullptr;
}
} // namespace AnalyserSettingsWindowHook
