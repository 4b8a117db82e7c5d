// Plug-in entry point.
#include "processor/SolvanePluginInstance.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // LV2 and VST3 hosts on Linux may create the instance on a thread of their own, beside JUCE's
    // message thread: the model is built with that thread held.
    const juce::MessageManagerLock messageThreadLock;
    return new SolvanePluginInstance();
}
