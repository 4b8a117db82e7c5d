#include "editor/SolvanorLogo.h"

#include <cmath>

juce::Path makeSolvanorLogoPath()
{
    // The response of a three-band EQ sketched as one smooth stroke: a gentle low cut, a bell
    // in the middle and a high shelf lifting to the right.
    const auto curveY = [] (float x)
    {
        const auto bell = [] (float v, float centre, float width, float gain)
        { return gain * std::exp (-((v - centre) * (v - centre)) / (2.0f * width * width)); };
        const float shelf = 14.0f / (1.0f + std::exp (-(x - 500.0f) / 28.0f));
        return 56.0f - bell (x, 140.0f, 38.0f, -18.0f) - bell (x, 320.0f, 44.0f, 40.0f) - shelf;
    };

    juce::Path curve;
    curve.startNewSubPath (40.0f, curveY (40.0f));
    for (float x = 44.0f; x <= 600.0f; x += 4.0f)
        curve.lineTo (x, curveY (x));

    juce::Path logo;
    juce::PathStrokeType (13.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (logo, curve);

    // The zero line, in dashes that leave the curve room where they meet.
    juce::Path axis;
    axis.startNewSubPath (10.0f, 92.0f);
    axis.lineTo (630.0f, 92.0f);
    juce::Path dashed;
    const float dashes[] = { 22.0f, 12.0f };
    juce::PathStrokeType (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded)
        .createDashedStroke (dashed, axis, dashes, 2);
    logo.addPath (dashed);

    // End points of the curve, like a knob's handles.
    logo.addEllipse (24.0f, curveY (40.0f) - 16.0f, 32.0f, 32.0f);
    logo.addEllipse (584.0f, curveY (600.0f) - 16.0f, 32.0f, 32.0f);
    logo.setUsingNonZeroWinding (true);
    return logo;
}
