#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's default look-and-feel: every font without a typeface of its own draws in the
    embedded Lato Bold, text buttons are flat filled rectangles with centred text in the palette's
    greys, and alert-window buttons are 22 high. Everything else is LookAndFeel_V4.
    Message thread only. */
class TindralLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TindralLookAndFeel();
    ~TindralLookAndFeel() override;

    /** The Lato Bold typeface, whatever family, style or height the font asks for. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Fills the clip region: element grey, darker when toggled on or pressed, the translucent
        hover colour when highlighted (hover wins). The background colour argument is not used. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Centred single-line text at 0.7 times the button's height. */
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int getAlertWindowButtonHeight() override;

private:
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TindralLookAndFeel)
};
