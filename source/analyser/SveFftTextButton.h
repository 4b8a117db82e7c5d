#pragma once

#include "SveFftShapeButton.h"

/** A rounded text switch: a thin ring, filled inside while on, with the text bright when on and
    dimmed when off. Disabled, it shows a fainter ring and text and never the fill. The paths are
    built in resized(); painting only fills them. Message thread only. */
class SveFftTextButton : public SveFftShapeButton
{
public:
    SveFftTextButton() = default;

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    /** The enabled look, whatever the enablement says. */
    void paintEnabled (juce::Graphics&);
    void paintDisabled (juce::Graphics&);

    juce::Path bodyPath;
    juce::Path ringPath;

private:
    void paintText (juce::Graphics&, juce::uint8 alpha);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftTextButton)
};
