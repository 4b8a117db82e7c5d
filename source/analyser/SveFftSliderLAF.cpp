/*
 * Draws the analyser knob from images rendered once per size. renderKnob sets the geometry, then
 * builds the sheen, the pointer path, the cap, the scale dots with their hit areas and the shadow,
 * each sized from SveFftKnobGeometry. drawRotarySlider stacks the scale, shadow and cap, then the
 * turned pointer, then the sheen, so the sheen lies over the pointer and stays fixed while the
 * pointer turns. The conical gradients go through SveLafHelpers::fillConicalGradient. The helpers
 * here build such a gradient, a cleared image, and a dot placed on a circle.
 */
#include "SveFftSliderLAF.h"

#include <lookandfeel/SveLafHelpers.h>

#include <algorithm>

namespace
{
/** A gradient for SveLafHelpers::fillConicalGradient: only its stops matter, its points set the
    resolution of its colour table. */
juce::ColourGradient conical (float diameter, std::initializer_list<std::pair<double, juce::uint32>> stops)
{
    juce::ColourGradient gradient;
    gradient.point1 = { diameter, 0.0f };
    gradient.point2 = { 0.0f, 0.0f };
    gradient.isRadial = false;

    for (auto [position, argb] : stops)
        gradient.addColour (position, juce::Colour (argb));

    return gradient;
}

juce::Image freshImage (int size)
{
    // A zero or negative size still yields a valid 1 by 1 image, cleared to transparent.
    return juce::Image (juce::Image::ARGB, std::max (1, size), std::max (1, size), true);
}

/** A dot of the given diameter on the circle of radius rho, at the angle (0 up, clockwise), in knob
    coordinates. */
juce::Path dot (float diameter, float rho, float angle, float centre)
{
    juce::Path p;
    // The dot is centred at (0, -rho), straight above the origin, before rotation: with rho 20 and
    // diameter 4, the box is (-2, -22, 4, 4).
    p.addEllipse (-diameter / 2.0f, -rho - diameter / 2.0f, diameter, diameter);
    p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre, centre));
    return p;
}
} // namespace

void SveFftSliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPosition,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    // All the images are built together in renderKnob, so an invalid cap image means nothing has
    // been rendered yet.
    if (! capImage.isValid())
        return;

    // The cap and sheen images are only cap-sized and sit inset within the full-size scale and
    // shadow images.
    const int inset = geometry.inset();
    g.drawImageAt (scaleImage, 0, 0);
    g.drawImageAt (shadowImage, 0, 0);
    g.drawImageAt (capImage, inset, inset);

    // With angles from -2.5 to 2.5 rad and a position of 0.5, the pointer points straight up at
    // angle 0.
    const float angle = rotaryStartAngle + sliderPosition * (rotaryEndAngle - rotaryStartAngle);
    g.setColour (juce::Colours::black);
    // The pointer path is built around the origin pointing up, then rotated and moved to the
    // knob's centre.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (geometry.centre, geometry.centre));

    // The sheen is drawn last so that it shades the pointer as well as the cap.
    g.drawImageAt (sheenImage, inset, inset);
}

void SveFftSliderLAF::renderKnob (int knobSize, double interval, int numScaleLabels, float startAngle, float endAngle)
{
    // Every render step reads the geometry, so it must be set first.
    geometry = SveFftKnobGeometry::forSize (knobSize);
    renderSheen();
    renderPointer();
    renderCap();
    renderScale (interval, numScaleLabels, startAngle, endAngle);
    renderShadow();
}

void SveFftSliderLAF::renderSheen()
{
    const float cap = geometry.capDiameter;
    const float rim = geometry.rim;
    sheenImage = freshImage ((int) cap);
    juce::Graphics g (sheenImage);

    // Dark at the left and right, clear at the top and bottom: the light does not turn with the knob.
    SveLafHelpers::fillConicalGradient (&g,
                                        conical (cap, { { 0.0, 0x80000000 }, { 0.13, 0x00000000 }, { 0.37, 0x00000000 },
                                                        { 0.5, 0x8c000000 }, { 0.63, 0x00000000 }, { 0.87, 0x00000000 },
                                                        { 1.0, 0x80000000 } }),
                                        cap, cap, 0.0f, 0.0f, rim);

    // A second pass with the same stop positions and weaker stops, sized from the cap less both
    // rims, is laid over the first.
    SveLafHelpers::fillConicalGradient (&g,
                                        conical (cap, { { 0.0, 0x66000000 }, { 0.13, 0x00000000 }, { 0.37, 0x00000000 },
                                                        { 0.5, 0x66000000 }, { 0.63, 0x00000000 }, { 0.87, 0x00000000 },
                                                        { 1.0, 0x66000000 } }),
                                        cap - 2.0f * rim, cap, 0.0f, 0.0f, 0.0f);
}

void SveFftSliderLAF::renderPointer()
{
    const float r = geometry.capRadius;
    pointer.clear();
    // The bar is 0.118 r wide, centred on x = 0, and starts 1.3 rims below the cap's top. With r =
    // 20 and rim = 2, it spans y from -17.4 with a height of about 11.8.
    pointer.addRectangle (-0.059f * r, 1.3f * geometry.rim - r, 0.118f * r, r / 1.7f);
}

void SveFftSliderLAF::renderCap()
{
    const float cap = geometry.capDiameter;
    const float rim = geometry.rim;
    capImage = freshImage ((int) cap);
    juce::Graphics g (capImage);

    juce::Path face;
    face.addEllipse (0.0f, 0.0f, cap, cap);
    // Clipping to the disc lets fillAll paint only the circle, in a gradient running from top to
    // bottom.
    g.reduceClipRegion (face);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8d2cd), 0.0f, 0.0f,
                                             juce::Colour (0xff928b85), 0.0f, cap, false));
    g.fillAll();

    juce::Path inner;
    inner.addEllipse (rim, rim, cap - 2.0f * rim, cap - 2.0f * rim);
    // The clip narrows to the inner disc, so the rim keeps the first gradient and the face gets a
    // horizontal one.
    g.reduceClipRegion (inner);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffbbb4b0), rim, 0.0f,
                                             juce::Colour (0xffb4b4b4), cap - rim, 0.0f, false));
    g.fillAll();
}

void SveFftSliderLAF::renderScale (double interval, int numScaleLabels, float startAngle, float endAngle)
{
    const float k = geometry.k;
    const float rho = geometry.dotCircleRadius();
    const float sweep = endAngle - startAngle;

    scaleImage = freshImage (geometry.size);
    juce::Graphics g (scaleImage);
    g.setColour (juce::Colour (0xffb3b6bd));

    // i runs from 1 to 39 of 40 equal parts, so no fine dot lands on either end of the sweep: a 5
    // rad sweep spaces them 0.125 rad apart.
    if (interval < 1.0)
        for (int i = 1; i <= 39; ++i)
            g.fillPath (dot (k, rho, startAngle + ((float) i / 40.0f) * sweep, geometry.centre));

    // Cleared first, so there is exactly one hit area per scale label of this render.
    scaleHitAreas.clear();

    for (int i = 0; i < numScaleLabels; ++i)
    {
        const float angle = SveFftKnobGeometry::scaleAngle (i, numScaleLabels, startAngle, endAngle);
        // Label dots are five times the fine dot size; the same path serves as the hit area and as
        // the drawn dot.
        scaleHitAreas.push_back (dot (5.0f * k, rho, angle, geometry.centre));
        g.fillPath (scaleHitAreas.back());
    }
}

void SveFftSliderLAF::renderShadow()
{
    const float k = geometry.k;
    const float c = geometry.centre;
    const float r = geometry.capRadius;
    const float cap = geometry.capDiameter;

    shadowImage = freshImage (geometry.size);
    juce::Graphics g (shadowImage);

    g.setColour (juce::Colour (0x59000000));
    // A thin ring of k / 2 outlines the cap's edge.
    g.drawEllipse (c - r, c - r, cap, cap, k / 2.0f);

    // The shadow's centre is offset k to the right and 3 k down from the knob's centre.
    const juce::Point<float> centre (c + k, c + 3.0f * k);
    // At least 2 is added to the cap: with a cap of 40, k = 1.5 gives a radius of 21.5, and k =
    // 0.5 gives 21.
    const float radius = (cap + std::max (2.0f, 2.0f * k)) / 2.0f;
    juce::ColourGradient shadow (juce::Colour (0xff000000), centre, juce::Colour (0x00000000),
                                 centre.translated (radius, 0.0f), true);
    // The inner colour holds out to half the radius, then fades to the outer colour at the edge.
    shadow.addColour (0.5, juce::Colour (0xff000000));
    g.setGradientFill (shadow);
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}
