#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The name above an analyser knob; it takes no part in the knob's interaction. Message thread
    only. */
class SveFftSliderDescLabel : public juce::Label
{
public:
    SveFftSliderDescLabel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSliderDescLabel)
};
