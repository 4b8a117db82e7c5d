// Plug-in entry point.
#include "processor/SolvanePluginInstance.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // LV2 and VST3 hosts on Linux may create the instance on a thread of their own, beside JUCE's
    // message thread, and may hold a lock of their own that the message thread waits for: the
    // instance is built without the message thread (nothing runs on it until the model is whole).
    return new SolvanePluginInstance();
}
