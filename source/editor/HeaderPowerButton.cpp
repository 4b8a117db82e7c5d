/*
 * Draws the channel power button from three images rendered procedurally and shared through
 * juce::ImageCache under fixed keys. resized looks the images up first and renders only when one
 * is missing, at twice the button's height; paintButton then draws the pressed image while held,
 * otherwise the lit or dark one by toggle state, at half scale. Rendering builds the dark image
 * layer by layer, copies it into the lit image and adds the lamp, then copies the lit image into
 * the pressed one before each gets its shade over the cap.
 */
#include "editor/HeaderPowerButton.h"

#include "lookandfeel/ImageCacheKeys.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>

namespace
{
// Halves to even, as the rest of the header rounds.
double roundEven (double x) { return std::nearbyint (x); }

// Only stops strictly between 0 and 1 are added, since the first and last colours already sit at
// the two ends of the line.
juce::ColourGradient conical (std::initializer_list<std::pair<double, juce::uint32>> stops, float size)
{
    // The gradient's points only set the resolution of its colour table.
    const auto first = *stops.begin();
    const auto last = *(stops.end() - 1);
    juce::ColourGradient gradient (juce::Colour (first.second), 0.0f, 0.0f, juce::Colour (last.second), size, 0.0f, false);

    for (auto& stop : stops)
        if (stop.first > 0.0 && stop.first < 1.0)
            gradient.addColour (stop.first, juce::Colour (stop.second));

    return gradient;
}

juce::Image blank (int size)
{
    return juce::Image (juce::Image::ARGB, size, size, true);
}
} // namespace

HeaderPowerButton::HeaderPowerButton() : juce::Button ("button")
{
    setClickingTogglesState (true);
}

HeaderPowerButton::~HeaderPowerButton() = default;

HeaderPowerButton::Geometry HeaderPowerButton::geometryFor (int size)
{
    // Halves go to even except where marked; neighbouring diameters differ by an even number, so
    // each disc sits centred on whole pixels like the one around it.
    const double S = size;
    Geometry geo {};
    // & ~1 clears the lowest bit so d is even. For size 78: 78 × 35 / 39 = 70, so d = 70, d1 = 68,
    // d2 = 56, d3 = 46, d4 = 22 and rimPosition = 16. For size 40: d = 36, d1 = 35, d2 = 29, d3
    // rounds to 24 but drops to 23 to keep 29 − 23 even, d4 = 11, and (40 − 23) / 2 = 8.5 rounds
    // away to 9.
    geo.d = (int) roundEven (S * 35.0 / 39.0) & ~1;
    const double d = geo.d;
    geo.d1 = (int) std::round (d * 34.0 / 35.0); // half away from zero
    geo.d2 = (int) roundEven (d * 0.8);
    // Each parity fix lowers the inner diameter by one and never raises it.
    if (((geo.d1 - geo.d2) & 1) != 0)
        --geo.d2;
    geo.d3 = (int) roundEven (d * 23.0 / 35.0);
    if (((geo.d2 - geo.d3) & 1) != 0)
        --geo.d3;
    geo.d4 = (int) std::round (d * 11.0 / 35.0); // half away from zero
    if (((geo.d3 - geo.d4) & 1) != 0)
        --geo.d4;
    geo.rimPosition = (float) std::round ((S - geo.d3) / 2.0); // half away from zero
    return geo;
}

HeaderPowerButton::Images HeaderPowerButton::renderImages (int size)
{
    const auto S = (float) size;
    const float c = S / 2.0f;
    const auto geo = geometryFor (size);
    const float df = (float) geo.d;

    Images images { blank (size), blank (size), blank (size) };

    {
        juce::Graphics g (images.off);

        // Drop shadow, offset down and right.
        auto ds = (int) roundEven (df + df / 70.0f);
        // For d = 70 the shadow is 71, bumped to 72, and centred 1 pixel right and 3 pixels down.
        if ((ds & 1) != 0)
            ++ds;
        const float sx = c + df / 70.0f, sy = c + 3.0f * df / 70.0f;
        juce::ColourGradient shadow (juce::Colours::black, sx, sy, juce::Colours::transparentBlack, sx + (float) ds / 2.0f, sy, true);
        // Holding black out to 0.7 of the radius keeps the shadow solid and fades only its outer
        // edge.
        shadow.addColour (0.7, juce::Colours::black);
        g.setGradientFill (shadow);
        g.fillEllipse (sx - (float) ds / 2.0f, sy - (float) ds / 2.0f, (float) ds, (float) ds);

        // Each conical layer leaves the clip reduced to its disc, so the next layers stay inside it.
        const auto d1 = geo.d1;
        SveLafHelpers::fillConicalGradient (&g,
                                            conical ({ { 0.0, 0xff6e6464 }, { 0.18, 0xffd8d2cd }, { 0.32, 0xffd7cecc },
                                                       { 0.5, 0xff64645f }, { 0.68, 0xff8f8c87 }, { 0.82, 0xff928b85 },
                                                       { 1.0, 0xff6e6464 } }, S),
                                            (float) d1, S, 0.0f, 0.0f, 0.0f);

        const auto d2 = geo.d2;
        SveLafHelpers::fillConicalGradient (&g,
                                            conical ({ { 0.0, 0xff6e6464 }, { 0.13, 0xffbbb4b0 }, { 0.37, 0xffb4b4b4 },
                                                       { 0.5, 0xff6a6464 }, { 0.63, 0xffbbb4b0 }, { 0.87, 0xffb4b4b4 },
                                                       { 1.0, 0xff6e6464 } }, S),
                                            (float) d2, S, 0.0f, 0.0f, 0.0f);

        const auto d3 = geo.d3;
        SveLafHelpers::fillConicalGradient (&g,
                                            conical ({ { 0.0, 0xff6d6364 }, { 0.15, 0xffbab4b0 }, { 0.35, 0xffb4b4b4 },
                                                       { 0.5, 0xff696364 }, { 0.65, 0xffbbb4af }, { 0.85, 0xffb3b4b4 },
                                                       { 1.0, 0xff6e6464 } }, S),
                                            (float) d3, S, 0.0f, 0.0f, 0.0f);

        const auto rimPos = geo.rimPosition;
        const float rimSize = (float) d3 + S / 780.0f;
        g.setColour (juce::Colour (0xbf161616));
        // With d = 70 the rim stroke is 0.5 pixel, and at size 78 the rim box is 46.1 pixels wide.
        g.drawEllipse (rimPos, rimPos, rimSize, rimSize, df / 140.0f);

        const auto d4 = geo.d4;
        const float p4 = (S - (float) d4) / 2.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c3c), 0.0f, p4, juce::Colour (0xff2d2d2d), 0.0f,
                                                 p4 + (float) d4, false));
        g.fillEllipse (p4, p4, (float) d4, (float) d4);
        g.setColour (juce::Colour (0x99505050));
        g.drawEllipse (p4, p4, (float) d4, (float) d4, df / 350.0f);

        // The lit lamp, an inset of the dark one.
        juce::Graphics gOn (images.on);
        gOn.drawImageAt (images.off, 0, 0);
        // With d = 70 the lamp is inset by 0.25 pixel on each side.
        const float e = df / 280.0f;
        const juce::Rectangle<float> lamp (p4 + e, p4 + e, (float) d4 - 2.0f * e, (float) d4 - 2.0f * e);
        gOn.setGradientFill (juce::ColourGradient (juce::Colour (0xfffc463c), 0.0f, lamp.getY(), juce::Colour (0xfffc1e20),
                                                   0.0f, lamp.getBottom(), false));
        gOn.fillEllipse (lamp);

        juce::Graphics gDown (images.down);
        // Copied before the lit image gets its shade below, so the pressed image carries only its
        // own full-strength shade, not both.
        gDown.drawImageAt (images.on, 0, 0);

        // Shade over the cap: light for engaged, full for pressed.
        juce::ColourGradient shade (juce::Colours::transparentBlack, c, c + 3.0f * df / 70.0f, juce::Colours::black,
                                    c + df / 2.0f, c + 3.0f * df / 70.0f, true);
        // Transparent out to half the radius, then darkening toward black at radius d / 2, centred
        // as far below the middle as the drop shadow.
        shade.addColour (0.5, juce::Colours::transparentBlack);
        const juce::Rectangle<float> cap ((S - (float) d3) / 2.0f, (S - (float) d3) / 2.0f, (float) d3, (float) d3);

        gOn.setGradientFill (shade);
        // The 0.75 opacity applies only to the lit image; the pressed one is shaded at full
        // strength.
        gOn.setOpacity (0.75f);
        gOn.fillEllipse (cap);

        gDown.setGradientFill (shade);
        gDown.fillEllipse (cap);
    }

    return images;
}

void HeaderPowerButton::resized()
{
    // Images are rendered at twice the height, so half scale maps them back onto the button.
    imageTransform = juce::AffineTransform::scale (0.5f);

    offImage = juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOff);
    onImage = juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOn);
    downImage = juce::ImageCache::getFromHashCode (ImageCacheKeys::powerDown);

    // Images cached by an earlier button are reused whatever this button's height.
    if (offImage.isValid() && onImage.isValid() && downImage.isValid())
        return;

    // A zero-height layout renders nothing; paintButton then skips the invalid images until a
    // later resize.
    if (getHeight() <= 0)
        return;

    auto images = renderImages (2 * getHeight());
    offImage = images.off;
    onImage = images.on;
    downImage = images.down;

    juce::ImageCache::addImageToCache (offImage, ImageCacheKeys::powerOff);
    juce::ImageCache::addImageToCache (onImage, ImageCacheKeys::powerOn);
    juce::ImageCache::addImageToCache (downImage, ImageCacheKeys::powerDown);
}

void HeaderPowerButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    // Pressed wins over toggle state, so a held button shows the pressed image whether lit or not.
    const auto& image = isDown ? downImage : (getToggleState() ? onImage : offImage);

    if (image.isValid())
        g.drawImageTransformed (image, imageTransform);
}
