#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The analyser's power switch: a round metal push-button with a red lamp, lit while the toggle
    state is on and while the button is pressed. Its three images (body, lamp, cap shade) are
    rendered in resized() at twice the component's height and painted at half scale. Message
    thread only. */
class SveFftMainButton : public juce::Button
{
public:
    SveFftMainButton();

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The diameters of the metal button's parts, in image pixels, for an image side S = 2 h. */
    struct Diameters
    {
        int button = 0;
        int shadow = 0;
        int outer = 0;
        int middle = 0;
        int cap = 0;
        int well = 0;
    };

    /** Each part's diameter differs from the one around it by an even number, so every circle
        stays centred on whole pixels. */
    static Diameters diametersFor (int imageSide);

    const juce::Image& getBodyImage() const noexcept { return bodyImage; }
    const juce::Image& getLampImage() const noexcept { return lampImage; }
    const juce::Image& getShadeImage() const noexcept { return shadeImage; }

private:
    juce::Image bodyImage;
    juce::Image lampImage;
    juce::Image shadeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftMainButton)
};
