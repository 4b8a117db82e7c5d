#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** The small icon of each filter section type. */
enum class FilterIconType : int
{
    hpf12Icon = 0,
    hpf24Icon,
    flatIcon,
    resonantIcon,
    hpf12ResonantIcon,
    hpf24ResonantIcon,
    bellIcon,
    lowShelfIcon,
    highShelfIcon,
    lpfIcon,
    passiveIcon
};

/** Drawing helpers for the faces of buttons, sliders and filter boxes. Message thread only, from
    the callers' resized() or constructors: both are meant for pre-rendering, not for every paint. */
namespace SveLafHelpers
{
/** Rounds to the nearest integer, halves to even (the default floating-point rounding mode). */
inline int roundEven (double x) noexcept { return (int) std::nearbyint (x); }

/** Paints a disc (or a ring along its edge) whose colour sweeps around its centre.

    The disc is size across, centred in the square areaSize wide whose top-left is the context's
    origin. The gradient's colours and positions give the colour by direction from the centre:
    positions 0 and 1 meet at the left, 0.25 is up, 0.5 right and 0.75 down; its two points only
    set the resolution of its colour table. The offsets shift the pattern inside the disc's image
    with wrap-around.

    With ringThickness in (0, size / 2) only a ring of that width along the disc's edge is painted
    and the context's clip is left alone. Otherwise the whole disc is painted by reducing the
    context's clip to the disc, and the clip stays reduced afterwards, so what the caller draws next
    in the same state is clipped to the disc. */
void fillConicalGradient (juce::Graphics* g, const juce::ColourGradient& gradient, const float& size,
                          const float& areaSize, const float& offsetX, const float& offsetY,
                          const float& ringThickness);

/** The filled outline of a section icon on a grid of about 40 x 20 units, origin at the top left.
    Callers fill it with a transform that fits their bounds. Unknown types give an empty path. */
juce::Path getFilterIcon (FilterIconType type);
} // namespace SveLafHelpers
