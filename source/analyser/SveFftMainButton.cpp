/*
 * Renders the power switch as three transparent square images, each side twice the component's
 * height, and paints them at half scale. On every resize, resized() takes the part diameters from
 * diametersFor and draws into the images. The body image gets the shadow, the rings, the cap, its
 * outline and the well. The lamp image gets the red fill, and the shade image gets a dark rim over
 * the cap. paintButton always draws the body, and adds the lamp and shade only while the button is
 * toggled on or held down. Until resized() has run with a positive height, the images are invalid
 * and nothing is painted.
 */
#include "SveFftMainButton.h"

#include <lookandfeel/SveLafHelpers.h>

namespace
{
/** round(f d), moved by one when needed so that it differs from previous by an even number. */
int evenStepBelow (int previous, double f, int d)
{
    const int target = SveLafHelpers::roundEven (f * (double) d);
    // (previous - target) % 2 is 0 for an even gap and ±1 for an odd one, carrying the sign of the
    // gap, so an odd gap always moves target one step further from previous: with previous 34 and
    // target 27 the gap is 7 and the result is 26; with previous 20 and target 27 it is -7 and the
    // result is 28.
    return target - (previous - target) % 2;
}

// Carries the stops in a non-radial gradient from (diameter, 0) to the origin;
// SveLafHelpers::fillConicalGradient receives it together with the diameter to fill.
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
} // namespace

SveFftMainButton::SveFftMainButton() : juce::Button ("button")
{
    // Each click flips the toggle state, which paintButton reads to light the lamp and the
    // settings component reads to write the parameter.
    setClickingTogglesState (true);
}

SveFftMainButton::Diameters SveFftMainButton::diametersFor (int imageSide)
{
    Diameters r;
    // Clearing the lowest bit makes the button diameter even: a 78-pixel image gives 35 * 78 / 39
    // = 70.
    r.button = SveLafHelpers::roundEven (35.0 * imageSide / 39.0) & ~1;

    const int n = SveLafHelpers::roundEven (r.button + r.button / 70.0);
    // Adding n % 2 lifts an odd non-negative n to the next even number, so a result of 71 becomes
    // a 72-pixel shadow.
    r.shadow = n + n % 2;

    // For a 70-pixel button this is 34 * 70 / 35 = 68.
    r.outer = SveLafHelpers::roundEven (34.0 * r.button / 35.0);
    // For button 70 the targets are 56, 46 and 22, each an even step inside the one before (68 to
    // 56 to 46 to 22), so no nudge is needed there.
    r.middle = evenStepBelow (r.outer, 0.8, r.button);
    r.cap = evenStepBelow (r.middle, 23.0 / 35.0, r.button);
    r.well = evenStepBelow (r.cap, 11.0 / 35.0, r.button);
    return r;
}

void SveFftMainButton::resized()
{
    // The images are built at twice the height and painted at half scale; the width is not read,
    // so the button is laid out square.
    const int side = 2 * getHeight();
    const auto S = (float) side;
    const float c = S / 2.0f;

    // Dropping the old images first means a zero or negative height leaves them invalid, and
    // paintButton then draws nothing.
    bodyImage = {};
    lampImage = {};
    shadeImage = {};

    if (side <= 0)
        return;

    // The last argument clears the image, so everything outside the drawn circles stays
    // transparent.
    bodyImage = juce::Image (juce::Image::ARGB, side, side, true);
    lampImage = juce::Image (juce::Image::ARGB, side, side, true);
    shadeImage = juce::Image (juce::Image::ARGB, side, side, true);

    const auto dia = diametersFor (side);
    const auto d = (float) dia.button;
    const auto cap = (float) dia.cap;
    const auto well = (float) dia.well;
    // Top-left corner of the well, which centres it in the image.
    const float x4 = (S - well) / 2.0f;

    {
        juce::Graphics g (bodyImage);

        // Drop shadow, a little right and further down.
        const juce::Point<float> shadowCentre (c + d / 70.0f, c + 3.0f * d / 70.0f);
        // With d = 70 the shadow's centre sits 1 pixel right and 3 pixels down.
        const float shadowRadius = (float) dia.shadow / 2.0f;
        juce::ColourGradient shadow (juce::Colour (0xff000000), shadowCentre, juce::Colour (0x00000000),
                                     shadowCentre.translated (shadowRadius, 0.0f), true);
        // The extra stop keeps the shadow solid black out to 70 % of its radius; it fades to
        // transparent only over the last 30 %.
        shadow.addColour (0.7, juce::Colour (0xff000000));
        g.setGradientFill (shadow);
        g.fillEllipse (shadowCentre.x - shadowRadius, shadowCentre.y - shadowRadius, 2.0f * shadowRadius,
                       2.0f * shadowRadius);

        // Outer ring, middle ring, cap: each fill clips what follows to its disc.
        SveLafHelpers::fillConicalGradient (&g,
                                            conical (d, { { 0.0, 0xff6e6464 }, { 0.18, 0xffd8d2cd }, { 0.32, 0xffd7cecc },
                                                          { 0.5, 0xff64645f }, { 0.68, 0xff8f8c87 }, { 0.82, 0xff928b85 },
                                                          { 1.0, 0xff6e6464 } }),
                                            (float) dia.outer, S, 0.0f, 0.0f, 0.0f);
        SveLafHelpers::fillConicalGradient (&g,
                                            conical (d, { { 0.0, 0xff6e6464 }, { 0.13, 0xffbbb4b0 }, { 0.37, 0xffb4b4b4 },
                                                          { 0.5, 0xff6a6464 }, { 0.63, 0xffbbb4b0 }, { 0.87, 0xffb4b4b4 },
                                                          { 1.0, 0xff6e6464 } }),
                                            (float) dia.middle, S, 0.0f, 0.0f, 0.0f);
        SveLafHelpers::fillConicalGradient (&g,
                                            conical (d, { { 0.0, 0xff6d6364 }, { 0.15, 0xffbab4b0 }, { 0.35, 0xffb4b4b4 },
                                                          { 0.5, 0xff696364 }, { 0.65, 0xffbbb4af }, { 0.85, 0xffb3b4b4 },
                                                          { 1.0, 0xff6e6464 } }),
                                            cap, S, 0.0f, 0.0f, 0.0f);

        // Cap outline: only its inner half shows inside the cap's clip.
        const auto capOrigin = (float) SveLafHelpers::roundEven ((S - cap) / 2.0f);
        g.setColour (juce::Colour (0xbf161616));
        // The ring is 0.1 * S / 78 larger than the cap and d / 140 thick: with S = 78 and d = 70,
        // that is 0.1 pixel larger and a 0.5 pixel stroke.
        g.drawEllipse (capOrigin, capOrigin, cap + 0.1f * S / 78.0f, cap + 0.1f * S / 78.0f, d / 140.0f);

        // The lamp's well.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c3c), 0.0f, x4,
                                                 juce::Colour (0xff2d2d2d), 0.0f, x4 + well, false));
        // The fill is a vertical gradient over the well's height, darker at the bottom edge.
        g.fillEllipse (x4, x4, well, well);
        g.setColour (juce::Colour (0x99505050));
        // A faint rim d / 350 wide, 0.2 pixel when d = 70.
        g.drawEllipse (x4, x4, well, well, d / 350.0f);
    }

    {
        juce::Graphics g (lampImage);
        // The lamp is inset by e on every side so the well's rim stays visible around it; e is
        // 0.25 pixel when d = 70.
        const float e = d / 280.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffc463c), 0.0f, x4 + e,
                                                 juce::Colour (0xfffc1e20), 0.0f, x4 + e + well - 2.0f * e, false));
        g.fillEllipse (x4 + e, x4 + e, well - 2.0f * e, well - 2.0f * e);
    }

    {
        juce::Graphics g (shadeImage);
        // The shade shares the shadow's 3d / 70 downward offset but not its sideways one.
        const juce::Point<float> centre (c, c + 3.0f * d / 70.0f);
        juce::ColourGradient shade (juce::Colour (0x00000000), centre, juce::Colour (0xff000000),
                                    centre.translated (d / 2.0f, 0.0f), true);
        // The shade is clear out to half of d / 2 and turns black only at d / 2, which is wider
        // than the cap. With d = 70 and a cap of 46, the clear part reaches 17.5 pixels. The cap's
        // edge, about 23 pixels out, is only about a third of the way to black.
        shade.addColour (0.5, juce::Colour (0x00000000));
        g.setGradientFill (shade);
        const float origin = (S - cap) / 2.0f;
        g.fillEllipse (origin, origin, cap, cap);
    }
}

void SveFftMainButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // The images are twice the component's size, so half scale maps them back onto its bounds.
    const auto halfScale = juce::AffineTransform::scale (0.5f);

    if (bodyImage.isValid())
        g.drawImageTransformed (bodyImage, halfScale);

    // Holding the mouse down lights the lamp before the click has flipped the toggle.
    const bool lit = shouldDrawButtonAsDown || getToggleState();

    if (! lit)
        return;

    if (lampImage.isValid())
        g.drawImageTransformed (lampImage, halfScale);

    // setOpacity applies only to what is drawn after it, so the lamp stays at full strength. The
    // shade is fully opaque while the button is pressed and at 75 % while it is merely on.
    g.setOpacity (shouldDrawButtonAsDown ? 1.0f : 0.75f);

    if (shadeImage.isValid())
        g.drawImageTransformed (shadeImage, halfScale);
}
