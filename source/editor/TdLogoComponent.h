#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the logo path filled in one colour, fitted into its bounds with its aspect ratio kept
    and centred. Message thread only. */
class TdLogoComponent : public juce::Component
{
public:
    TdLogoComponent();
    ~TdLogoComponent() override;

    void setFillColour (juce::Colour colour);
    const juce::Path& getLogoPath() const noexcept { return logoPath; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Path logoPath;
    juce::Colour fillColour;
    juce::AffineTransform pathTransform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdLogoComponent)
};
