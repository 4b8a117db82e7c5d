#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The power button of one channel: a metal push button with a lamp that is dark when the channel
    is bypassed and red when it is engaged. Clicking toggles it.

    It draws one of three images (off, on, pressed) kept in the process-wide image cache, so every
    power button of every plug-in instance shares them. They are rendered at twice the height of the
    first button laid out and drawn at half scale.

    Message thread only. */
class HeaderPowerButton : public juce::Button
{
public:
    HeaderPowerButton();
    ~HeaderPowerButton() override;

    struct Images
    {
        juce::Image off, on, down;
    };

    /** Pixel sizes of the drawing for images of size x size pixels: the button's diameter d, the
        outer ring, middle ring, cap and lamp diameters, and the top-left of the cap's rim. */
    struct Geometry
    {
        int d, d1, d2, d3, d4;
        float rimPosition;
    };

    static Geometry geometryFor (int size);

    /** Renders the three images, each size x size pixels. */
    static Images renderImages (int size);

    void resized() override;
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Image offImage, onImage, downImage;
    juce::AffineTransform imageTransform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderPowerButton)
};
