#pragma once

#include "SveFftTextButton.h"

/** A route switch (Input, Output): a text switch that always looks enabled, so the route stays
    readable whatever its parent's enablement. Message thread only. */
class SveFftInputFftButton : public SveFftTextButton
{
public:
    SveFftInputFftButton() = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftInputFftButton)
};
