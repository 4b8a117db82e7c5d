#pragma once

#include "SveFftButton.h"

#include <functional>

/** A switch whose face is an image drawn by a renderer at every size change (at twice the size,
    painted at half scale): opaque when on, at 40 % when off. Message thread only. */
class SveFftShapeButton : public SveFftButton
{
public:
    /** Draws the face into the image for the given width and height, in the given text colour. */
    using ShapeRenderer = std::function<void (juce::Image&, int, int, juce::Colour&)>;

    SveFftShapeButton() = default;

    void setShapeRenderer (ShapeRenderer renderer) { shapeRenderer = std::move (renderer); }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    ShapeRenderer shapeRenderer;
    juce::Image shapeImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftShapeButton)
};
