#pragma once

#include <juce_core/juce_core.h>

/** A folder name in the temporary directory that no other test process can pick too. CTest runs the
    tests of one executable in parallel processes, and getNonexistentChildFile only looks at what exists
    when it is called: two processes could be handed the same name, and one would delete the other's
    files under it. Any thread. */
inline juce::File uniqueTempFolder (const juce::String& prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-" + juce::Uuid().toString());
}
