/*
 * Pre-renders two kinds of widget art. fillConicalGradient samples a gradient's colour table by
 * angle around the centre into an offscreen square image. It then either clips the caller's
 * context to a disc and draws the image, or masks the image through a stroked ring and draws the
 * result without touching the caller's clip. getFilterIcon builds each icon as a polyline from
 * iconLine and rounds its corners by cornerRadius. It then applies the per-type mirror, rotation
 * or stretch from extraTransform and a 1.25 scale, and strokes the result into a fillable outline.
 */
#include "SveLafHelpers.h"

#include <cmath>
#include <initializer_list>

namespace SveLafHelpers
{
void fillConicalGradient (juce::Graphics* g, const juce::ColourGradient& gradient, const float& size,
                          const float& areaSize, const float& offsetX, const float& offsetY,
                          const float& ringThickness)
{
    // The image is n pixels square; a size that rounds below 1 draws nothing.
    const int n = juce::roundToInt (size);

    if (n < 1)
        return;

    juce::HeapBlock<juce::PixelARGB> table;
    // An empty transform keeps the gradient's own points, whose distance sets numEntries, the
    // resolution of the table that is indexed by angle.
    const int numEntries = gradient.createLookupTable ({}, table);

    // An offset of any size wraps into the image; wrapping only once would write outside it.
    const int shiftX = ((int) offsetX % n + n) % n;
    // C++ % keeps the sign of the left side, so adding n lifts it into range: offsetX -3 with n 10
    // gives -3, then 7, then 7.
    const int shiftY = ((int) offsetY % n + n) % n;

    juce::Image pattern (juce::Image::ARGB, n, n, true);

    {
        juce::Image::BitmapData pixels (pattern, juce::Image::BitmapData::writeOnly);
        const float half = size * 0.5f;
        // atan2 plus pi runs from 0 to 2 pi, which this scale maps onto 0 .. numEntries - 1: left
        // lands near 0 or the last entry, up (smaller y) a quarter of the way, right halfway.
        const float scale = (float) (numEntries - 1) / juce::MathConstants<float>::twoPi;

        for (int y = 0; y < n; ++y)
        {
            for (int x = 0; x < n; ++x)
            {
                const float angle = std::atan2 ((float) y - half, (float) x - half);
                const int index = juce::roundToInt ((angle + juce::MathConstants<float>::pi) * scale);

                // The table already holds premultiplied pixels: store them as they are.
                *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer ((x + shiftX) % n, (y + shiftY) % n))
                    = table[juce::jlimit (0, numEntries - 1, index)];
            }
        }
    }

    // Centres the disc in the areaSize square.
    const int origin = juce::roundToInt ((areaSize - size) * 0.5f);

    if (ringThickness <= 0.0f || ringThickness >= size * 0.5f)
    {
        juce::Path disc;
        disc.addEllipse ((float) origin, (float) origin, (float) n, (float) n);
        g->reduceClipRegion (disc);
        g->drawImageAt (pattern, origin, origin);
        return;
    }

    // Only this image's alpha counts once it becomes a clip, so the colour is arbitrary; the
    // stroke is inset by half its width so it stays inside the n-pixel image.
    juce::Image ring (juce::Image::ARGB, n, n, true);
    {
        juce::Graphics rg (ring);
        rg.setColour (juce::Colours::red);
        rg.drawEllipse (ringThickness * 0.5f, ringThickness * 0.5f,
                        (float) n - ringThickness, (float) n - ringThickness, ringThickness);
    }

    // Masking into a separate image leaves the caller's context clip as it was.
    juce::Image ringPattern (juce::Image::ARGB, n, n, true);
    {
        juce::Graphics pg (ringPattern);
        pg.reduceClipRegion (ring, {});
        pg.drawImageAt (pattern, 0, 0);
    }

    g->drawImageAt (ringPattern, origin, origin);
}

namespace
{
// An empty list gives an empty path; no subpath is ever closed.
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    bool first = true;

    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);

        first = false;
    }

    return p;
}

juce::Path iconLine (FilterIconType type)
{
    switch (type)
    {
        case FilterIconType::hpf12Icon:
        case FilterIconType::flatIcon:
        case FilterIconType::lpfIcon:
            return polyline ({ { 1.6f, 14.4f }, { 12.8f, 4.0f }, { 27.2f, 4.0f } });
        case FilterIconType::hpf24Icon:
            return polyline ({ { 6.4f, 14.4f }, { 12.8f, 4.0f }, { 27.2f, 4.0f } });
        case FilterIconType::resonantIcon:
        case FilterIconType::hpf24ResonantIcon:
            return polyline ({ { 5.6f, 14.4f }, { 12.0f, 4.0f }, { 14.4f, 0.8f }, { 17.6f, 4.0f }, { 27.2f, 4.0f } });
        case FilterIconType::hpf12ResonantIcon:
            return polyline ({ { 1.6f, 14.4f }, { 11.2f, 4.0f }, { 14.4f, 0.8f }, { 17.6f, 4.0f }, { 27.2f, 4.0f } });
        case FilterIconType::bellIcon:
            // The bell and shelf lines run out along the upper curve and back along the lower one,
            // so a single stroke shows both shapes.
            return polyline ({ { 3.2f, 8.8f }, { 9.6f, 8.8f }, { 16.8f, 1.6f }, { 24.0f, 8.8f }, { 32.0f, 8.8f },
                               { 24.0f, 8.8f }, { 16.8f, 16.0f }, { 9.6f, 8.8f }, { 3.2f, 8.8f } });
        case FilterIconType::lowShelfIcon:
        case FilterIconType::highShelfIcon:
            return polyline ({ { 3.2f, 3.2f }, { 12.8f, 3.2f }, { 20.0f, 8.8f }, { 32.0f, 8.8f },
                               { 20.0f, 8.8f }, { 12.8f, 14.4f }, { 3.2f, 14.4f } });
        case FilterIconType::passiveIcon:
            return polyline ({ { 1.6f, 4.0f }, { 8.6f, 4.8f }, { 16.5f, 9.8f }, { 28.8f, 5.0f },
                               { 34.1f, 9.5f }, { 42.0f, 12.2f } });
    }

    return {};
}

float cornerRadius (FilterIconType type)
{
    switch (type)
    {
        case FilterIconType::bellIcon:
        case FilterIconType::lowShelfIcon:
        case FilterIconType::highShelfIcon:
            return 3.2f;
        default:
            return 4.0f;
    }
}

juce::AffineTransform extraTransform (FilterIconType type, const juce::Path& rounded)
{
    const auto bounds = rounded.getBounds();

    switch (type)
    {
        case FilterIconType::highShelfIcon:
            return juce::AffineTransform::rotation (juce::MathConstants<float>::pi);
        case FilterIconType::lpfIcon:
        {
            const float c = (bounds.getX() + bounds.getRight()) * 0.5f;
            // Mirrors x about the centre c: for points spanning 1.6 to 27.2, c is 14.4, so 1.6
            // maps to 27.2 and 27.2 maps to 1.6.
            return { -1.0f, 0.0f, 2.0f * c, 0.0f, 1.0f, 0.0f };
        }
        case FilterIconType::passiveIcon:
        {
            const float c = (bounds.getY() + bounds.getBottom()) * 0.5f;
            return { 1.0f, 0.0f, 0.0f, 0.0f, 1.35f, -0.35f * c };
        }
        default:
            return {};
    }
}
} // namespace

juce::Path getFilterIcon (FilterIconType type)
{
    const int index = static_cast<int> (type);

    if (index < 0 || index > static_cast<int> (FilterIconType::passiveIcon))
        return {};

    // Corners are rounded in grid units, before the 1.25 scale enlarges everything.
    auto path = iconLine (type).createPathWithRoundedCorners (cornerRadius (type));
    path.applyTransform (extraTransform (type, path).scaled (1.25f));

    juce::Path outline;
    juce::PathStrokeType (2.125f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, path);
    return outline;
}
} // namespace SveLafHelpers
