#include "GearOutlines.h"

#include <cmath>

namespace GearOutlines
{
juce::Path makeGear (int teeth, float tipRadius, float rootRadius, float boreRadius)
{
    juce::Path gear;
    const float pitch = juce::MathConstants<float>::twoPi / (float) teeth;

    // Each tooth: a flank up, a flat tip, a flank down, then the root to the next tooth. The tip is
    // narrower than the tooth's base so the flanks lean in like a real involute tooth.
    const float baseHalf = pitch * 0.26f;
    const float tipHalf = pitch * 0.16f;

    const auto point = [] (float radius, float angle)
    {
        return juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
    };

    for (int i = 0; i < teeth; ++i)
    {
        const float centre = (float) i * pitch;
        const auto rootStart = point (rootRadius, centre - baseHalf);

        if (i == 0)
            gear.startNewSubPath (rootStart);
        else
            gear.lineTo (rootStart);

        gear.lineTo (point (tipRadius, centre - tipHalf));
        gear.lineTo (point (tipRadius, centre + tipHalf));
        gear.lineTo (point (rootRadius, centre + baseHalf));
    }

    gear.closeSubPath();
    gear.addEllipse (-boreRadius, -boreRadius, boreRadius * 2.0f, boreRadius * 2.0f);
    gear.setUsingNonZeroWinding (false);
    return gear;
}

juce::Path bigGear()
{
    return makeGear (10, 10.0f, 7.6f, 3.0f);
}

juce::Path smallGear()
{
    return makeGear (7, 10.0f, 7.2f, 3.2f);
}
} // namespace GearOutlines
