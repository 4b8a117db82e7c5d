/*
 * Paints the fades of its TdGradientMask over whatever lies beneath. On each resize it copies its
 * own size into the mask, so the gradient end points match the fill rectangles painted from them.
 */
#include "TdGradientMaskComponent.h"

TdGradientMaskComponent::TdGradientMaskComponent()
{
    // Presses pass through the overlay to the controls under it.
    setInterceptsMouseClicks (false, false);
}

TdGradientMaskComponent::~TdGradientMaskComponent() = default;

void TdGradientMaskComponent::resized()
{
    mask.width = getWidth();
    mask.height = getHeight();
    mask.updateGradients();
}

void TdGradientMaskComponent::paint (juce::Graphics& g)
{
    const int w = mask.width;
    const int h = mask.height;

    if (mask.leftEnabled)
    {
        if (mask.leftMargin > 0)
        {
            g.setColour (mask.leftGradient.getColour (0));
            g.fillRect (0, 0, mask.leftMargin, h);
        }

        g.setGradientFill (mask.leftGradient);
        g.fillRect (mask.leftMargin, 0, mask.leftFade, h);
    }

    if (mask.topEnabled)
    {
        if (mask.topMargin > 0)
        {
            g.setColour (mask.topGradient.getColour (0));
            g.fillRect (0, 0, w, mask.topMargin);
        }

        g.setGradientFill (mask.topGradient);
        g.fillRect (0, mask.topMargin, w, mask.topFade);
    }

    if (mask.rightEnabled)
    {
        if (mask.rightMargin > 0)
        {
            // Right and bottom bands take colour 1, their edge colour in TdGradientMask's
            // convention, just as left and top take colour 0.
            g.setColour (mask.rightGradient.getColour (1));
            g.fillRect (w - mask.rightMargin, 0, mask.rightMargin, h);
        }

        g.setGradientFill (mask.rightGradient);
        // With width 400, margin 10 and fade 80 this fills x 310 to 390, the span the gradient was
        // built for.
        g.fillRect (w - mask.rightMargin - mask.rightFade, 0, mask.rightFade, h);
    }

    if (mask.bottomEnabled)
    {
        if (mask.bottomMargin > 0)
        {
            g.setColour (mask.bottomGradient.getColour (1));
            g.fillRect (0, h - mask.bottomMargin, w, mask.bottomMargin);
        }

        g.setGradientFill (mask.bottomGradient);
        g.fillRect (0, h - mask.bottomMargin - mask.bottomFade, w, mask.bottomFade);
    }
}
