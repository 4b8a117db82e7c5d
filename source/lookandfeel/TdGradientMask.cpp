/*
 * Recomputes each edge gradient's end points from the stored size, margins and fades, keeping its
 * two colours.
 */
#include "TdGradientMask.h"

namespace
{
void rebuild (juce::ColourGradient& gradient, float x1, float y1, float x2, float y2)
{
    // getColour gives transparent black for a colour the gradient does not have.
    gradient = juce::ColourGradient (gradient.getColour (0), x1, y1, gradient.getColour (1), x2, y2, false);
}
} // namespace

void TdGradientMask::updateGradients()
{
    const auto w = (float) width;
    const auto h = (float) height;

    // With height 300, bottomMargin 10 and bottomFade 80, the bottom fade runs from y 210 to 290.
    rebuild (bottomGradient, 0.0f, h - (float) (bottomMargin + bottomFade), 0.0f, h - (float) bottomMargin);
    rebuild (topGradient, 0.0f, (float) topMargin, 0.0f, (float) (topMargin + topFade));
    rebuild (leftGradient, (float) leftMargin, 0.0f, (float) (leftMargin + leftFade), 0.0f);
    rebuild (rightGradient, w - (float) (rightMargin + rightFade), 0.0f, w - (float) rightMargin, 0.0f);
}
