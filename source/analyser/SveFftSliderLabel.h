#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SveFftSlider;

/** A scale label around an analyser knob: a click anywhere on its text sets the knob to the value
    the label stands for, at once (synchronous notification). The knob owns it; the knob's parent
    shows it. Message thread only. */
class SveFftSliderLabel : public juce::Label
{
public:
    SveFftSliderLabel() = default;

    /** Sets the owner's value when there is an owner and the label is clickable. */
    void mouseDown (const juce::MouseEvent&) override;

    bool clickable = false;
    double value = 0.0;
    SveFftSlider* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSliderLabel)
};
