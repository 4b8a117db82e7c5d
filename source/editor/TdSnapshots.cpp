/*
 * Builds and lays out the snapshot strip. The constructor creates the 32 numbered toggle buttons
 * in one radio group and passes each click to onSnapshotSelected with the button's index. resized
 * fits the buttons as two rows of sixteen into a 97 by 9 unit grid and gives each one the plate
 * area it draws in. Each button scales its two glyph paths into that plate and paints the plate,
 * the dim ghost segments, the lit number and a cached inner shadow. The strip must set the glyph
 * area before calling the button's resized, because the glyph transform is computed from that
 * area.
 */
#include "TdSnapshots.h"

#include "SnapshotGlyph.h"

TdSnapshots::SnapshotNumber::SnapshotNumber (int n)
    : juce::Button ("SnapButton_" + juce::String (n)),
      number (n),
      ghostPath (SnapshotGlyph::ghost()),
      litPath (SnapshotGlyph::lit (n))
{
    setClickingTogglesState (true);
}

TdSnapshots::SnapshotNumber::~SnapshotNumber() = default;

juce::Colour TdSnapshots::SnapshotNumber::getLitColour() const
{
    // Unselected buttons show their number at brightness 0.4, so the one the radio group has on
    // stands out.
    return getToggleState() ? digitColour : digitColour.withBrightness (0.4f);
}

void TdSnapshots::SnapshotNumber::resized()
{
    const auto bounds = ghostPath.getBounds();

    // A ghost path with no height would divide by zero in the scale below, so the previous
    // transform is kept.
    if (bounds.getHeight() <= 0.0f)
        return;

    // The scale makes the glyph's height fill 0.76666665 of the plate: a 30 px plate and a glyph
    // 10 units high give s = 2.3. The translation then puts the scaled glyph's centre on the
    // plate's centre, and the lit path uses the same transform so its segments line up with the
    // ghost ones.
    const auto s = 0.76666665f * glyphArea.getHeight() / bounds.getHeight();
    const auto centre = bounds.getCentre() * s;
    glyphTransform = juce::AffineTransform::scale (s).translated (glyphArea.getCentreX() - centre.x,
                                                                  glyphArea.getCentreY() - centre.y);
    // Clearing the cached shadow makes paintButton render it again for the new plate geometry.
    shadowImage = {};
}

void TdSnapshots::SnapshotNumber::prepareShadow (float pixelScale)
{
    // Offset and blur follow the plate size: a plate 50 px wide and 30 px high gives offset 2 and
    // blur 5.
    shadow.offsetY = (int) (glyphArea.getHeight() * 0.066666666f);
    shadow.blur = (int) (glyphArea.getWidth() / 10.0f);
    shadowScale = pixelScale;

    // The image is sized in physical pixels, at least 1 x 1, so the shadow stays sharp on dense
    // displays. The scale transform lets the drawing use logical coordinates.
    const auto w = juce::jmax (1, (int) std::ceil ((float) getWidth() * pixelScale));
    const auto h = juce::jmax (1, (int) std::ceil ((float) getHeight() * pixelScale));
    shadowImage = juce::Image (juce::Image::ARGB, w, h, true);

    juce::Graphics g (shadowImage);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    juce::Path plate;
    plate.addRoundedRectangle (glyphArea, glyphArea.getWidth() / 10.0f);
    shadow.drawInnerShadowForPath (g, plate);
}

void TdSnapshots::SnapshotNumber::paintButton (juce::Graphics& g, bool, bool)
{
    if (glyphArea.isEmpty())
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The pixel scale changes when the window moves to another display, and resized clears the
    // image, so either case renders the shadow again.
    if (shadowImage.isNull() || ! juce::approximatelyEqual (pixelScale, shadowScale))
        prepareShadow (pixelScale);

    juce::Path plate;
    plate.addRoundedRectangle (glyphArea, glyphArea.getWidth() / 10.0f);

    g.setColour (backgroundColour);
    g.fillPath (plate);
    // The ghost segments use the digit colour mixed 95% toward the background: a faint outline of
    // every segment behind the number.
    g.setColour (digitColour.interpolatedWith (backgroundColour, 0.95f));
    g.fillPath (ghostPath, glyphTransform);
    g.setColour (getLitColour());
    g.fillPath (litPath, glyphTransform);
    // The shadow is drawn last so it also darkens the digits near the edge. Scaling by
    // 1/shadowScale maps its physical pixels back onto logical coordinates.
    g.drawImageTransformed (shadowImage, juce::AffineTransform::scale (1.0f / shadowScale));
}

//==============================================================================
TdSnapshots::TdSnapshots()
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto button = std::make_unique<SnapshotNumber> (i + 1);
        button->setRadioGroupId (radioGroupId);
        addAndMakeVisible (*button);

        // The handler reports the 0-based index only while the clicked button is on, and the
        // SafePointer keeps it from touching a button that has been deleted.
        juce::Component::SafePointer<SnapshotNumber> safe (button.get());
        button->onClick = [this, safe, i]
        {
            if (onSnapshotSelected && safe != nullptr && safe->getToggleState())
                onSnapshotSelected (i);
        };

        buttons[(size_t) i] = std::move (button);
    }
}

TdSnapshots::~TdSnapshots() = default;

void TdSnapshots::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void TdSnapshots::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    if (W <= 0.0f || H <= 0.0f)
        return;

    // A grid of 97 x 9 units fitted into the strip.
    const auto u = H / W >= 0.0927835f ? W / 97.0f : H / 9.0f;
    const auto bw = (int) (6.0f * u);
    const auto bh = (int) (4.0f * u);
    const auto x0 = (getWidth() - 16 * bw) / 2;
    const auto y0 = (getHeight() - 2 * bh) / 2;

    // The plates are centred as a block of their own, independently of the tiles.
    const auto marginX = (W - (16.0f * 5.0f * u + 15.0f * u)) / 2.0f;
    const auto marginY = (H - (3.0f * u + 3.0f * u + u)) / 2.0f;

    for (int i = 0; i < 16; ++i)
    {
        auto& top = *buttons[(size_t) i];
        auto& bottom = *buttons[(size_t) i + 16];
        const auto glyphX = (float) i * (u + 5.0f * u) + marginX;

        top.setBounds (x0 + i * bw, y0, bw, bh);
        bottom.setBounds (x0 + i * bw, y0 + bh, bw, bh);
        // glyphX is in strip coordinates, and the glyph area is button-local, so each button's
        // position is subtracted.
        top.setGlyphArea ({ glyphX - (float) top.getX(), marginY - (float) top.getY(), 5.0f * u, 3.0f * u });
        bottom.setGlyphArea ({ glyphX - (float) bottom.getX(), marginY + 3.0f * u + u - (float) bottom.getY(), 5.0f * u, 3.0f * u });
        // setBounds only calls resized when the size changes, but the glyph area may have moved
        // while the bounds stayed the same.
        top.resized();
        bottom.resized();
    }

    repaint();
}
