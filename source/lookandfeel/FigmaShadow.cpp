/*
 * Draws design-tool shadows by rendering the path into a one-channel mask sized to the visible
 * shadow, blurring it and painting the colour through it. shadowBoxes sizes that mask: it takes
 * the path's pixel box, grows it by blur plus spread plus one, moves it by the offset and cuts it
 * to the clip, which is grown by the same margin.
 */
#include "FigmaShadow.h"

#include "StackBlur.h"

#include <cmath>

namespace
{
struct ShadowBoxes
{
    juce::Rectangle<int> shape; // the path's box, grown by the blur and spread margin
    juce::Rectangle<int> moved; // the same, moved by the offset
    juce::Rectangle<int> clip;  // the context's clip, grown by the same margin
};

// With blur 4 and spread 2, m is 7, so a path spanning x 10.5 to 20.2 gives floor 10 and ceil 21,
// and the shape starts at x 3 with width 11 + 14 = 25.
ShadowBoxes shadowBoxes (const FigmaShadow& s, const juce::Graphics& g, const juce::Path& path)
{
    const auto b = path.getBounds();
    const int x = (int) std::floor (b.getX());
    const int y = (int) std::floor (b.getY());
    const int right = (int) std::ceil (b.getRight());
    const int bottom = (int) std::ceil (b.getBottom());
    const int m = s.blur + s.spread + 1;

    const juce::Rectangle<int> shape (x - m, y - m,
                                      juce::jmax (0, right - x + 2 * m),
                                      juce::jmax (0, bottom - y + 2 * m));

    return { shape, shape.translated (s.offsetX, s.offsetY), g.getClipBounds().expanded (m) };
}

// A stroke twice the spread wide straddles the outline, so spread pixels of it lie outside the
// shape.
juce::PathStrokeType spreadStroke (int spread)
{
    return { (float) (2 * spread), juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

void FigmaShadow::drawOuterShadowForPath (juce::Graphics& g, const juce::Path& path, bool) const
{
    const auto boxes = shadowBoxes (*this, g, path);
    const auto area = boxes.moved.getIntersection (boxes.clip);

    // A shadow that misses the clip leaves an empty area and returns here.
    if (area.getWidth() < 3 || area.getHeight() < 3)
        return;

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);

        const auto toMask = juce::AffineTransform::translation ((float) (offsetX - area.getX()),
                                                                (float) (offsetY - area.getY()));
        mg.fillPath (path, toMask);

        if (spread > 0)
            mg.strokePath (path, spreadStroke (spread), toMask);
    }

    if (blur > 0)
        applyStackBlur (mask, (unsigned int) blur);

    g.setColour (colour);
    // The true flag paints the current colour through the mask's alpha.
    g.drawImageAt (mask, area.getX(), area.getY(), true);
}

void FigmaShadow::drawInnerShadowForPath (juce::Graphics& g, const juce::Path& path) const
{
    const auto boxes = shadowBoxes (*this, g, path);
    // The mask spans both the shape and its moved copy, because this shadow shows inside the
    // unmoved path while it is shaped by the moved one.
    const auto united = (boxes.moved.getWidth() < 1 || boxes.moved.getHeight() < 1)
                            ? boxes.moved
                            : boxes.shape.getUnion (boxes.moved);
    const auto area = united.getIntersection (boxes.clip);

    if (area.getWidth() < 3 || area.getHeight() < 3)
        return;

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);

        auto moved = path;
        moved.applyTransform (juce::AffineTransform::translation ((float) (offsetX - area.getX()),
                                                                  (float) (offsetY - area.getY())));

        // Everything of the mask outside the moved shape.
        auto outside = moved;
        outside.addRectangle (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight());
        // Even-odd filling makes the path's inside a hole in the rectangle, whatever the path's
        // own winding.
        outside.setUsingNonZeroWinding (false);
        mg.fillPath (outside);

        if (spread >= 2)
            mg.strokePath (moved, spreadStroke (spread));
    }

    if (blur > 0)
        applyStackBlur (mask, (unsigned int) blur);

    g.saveState();
    // The clip keeps the blurred outside within the shape, and the state is restored after
    // drawing.
    g.reduceClipRegion (path);
    g.setColour (colour);
    g.drawImageAt (mask, area.getX(), area.getY(), true);
    g.restoreState();
}
