/*
 * Checks how opaque a header button's text is for each mix of radio group, toggle state, down and
 * highlighted flags. Each row is checked twice: once through the pure `getButtonOpacity` turned
 * into a byte by `opacityToAlphaByte`, and once through the colour `setButtonColour` actually
 * leaves in a `Graphics` context. The second test pins the float-to-byte step itself: it clamps at
 * both ends and rounds halves to even.
 */
#include <lookandfeel/HeaderColours.h>

#include <support/MessageFixture.h>

namespace
{
// One expected outcome: the button's flags and the full ARGB colour its text should get.
struct Row
{
    // Radio membership changes which flag lifts a button to full opacity: in a group, down or on
    // gives `0xff`; outside one, down flips the toggle state (on and down gives `0x8c`, off and
    // down gives `0xff`).
    bool inRadioGroup, isOn, isDown, isHighlighted;
    // Only the alpha byte differs between rows; the RGB part is always `a0a0a0`.
    juce::uint32 argb;
};

/** The colour setButtonColour leaves in a context, read back from the pixel it fills. */
juce::Colour colourSetFor (juce::Button& button, bool isHighlighted, bool isDown)
{
    // The image is cleared to transparent, so the pixel afterwards holds nothing but what the fill
    // put there.
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (image);
    HeaderColours::setButtonColour (&button, g, isHighlighted, isDown);
    // `fillAll` with no colour paints with whatever colour or brush `setButtonColour` left in `g`.
    g.fillAll();
    return image.getPixelAt (0, 0);
}

using HeaderColoursTest = solvanor::test::MessageFixture;
} // namespace

TEST_F (HeaderColoursTest, ButtonTextOpacityFollowsStateGroupAndFlags)
{
    // rows with "any" in a column appear once per value of that column
    const Row rows[] = {
        { true, true, false, false, 0xffa0a0a0 },  { true, true, true, false, 0xffa0a0a0 },
        { true, true, false, true, 0xffa0a0a0 },   { true, true, true, true, 0xffa0a0a0 },
        { true, false, true, false, 0xffa0a0a0 },  { true, false, true, true, 0xffa0a0a0 },
        { true, false, false, true, 0x8ca0a0a0 },  { true, false, false, false, 0x4ca0a0a0 },
        { false, true, false, false, 0xffa0a0a0 }, { false, true, false, true, 0xffa0a0a0 },
        { false, true, true, false, 0x8ca0a0a0 },  { false, true, true, true, 0x8ca0a0a0 },
        { false, false, true, false, 0xffa0a0a0 }, { false, false, true, true, 0xffa0a0a0 },
        { false, false, false, true, 0x8ca0a0a0 }, { false, false, false, false, 0x4ca0a0a0 },
    };

    for (const auto& r : rows)
    {
        // Names the row in any failure, since all sixteen rows run inside one test.
        SCOPED_TRACE (juce::String ("radio ") + (r.inRadioGroup ? "yes" : "no") + " on " + (r.isOn ? "yes" : "no")
                      + " down " + (r.isDown ? "yes" : "no") + " highlighted " + (r.isHighlighted ? "yes" : "no"));
        juce::TextButton button;
        // Any nonzero id puts the button in a radio group; 0 leaves it in none.
        button.setRadioGroupId (r.inRadioGroup ? 7 : 0);
        // Only the state is set; no listeners or change messages are triggered.
        button.setToggleState (r.isOn, juce::dontSendNotification);

        const auto expected = juce::Colour (r.argb);
        // The pure function gets the row's flags directly, so a failure here is independent of how
        // the button reports its own state.
        EXPECT_EQ (HeaderColours::opacityToAlphaByte (
                       HeaderColours::getButtonOpacity (r.inRadioGroup, r.isOn, r.isHighlighted, r.isDown)),
                   expected.getAlpha());

        // a filled pixel keeps the alpha exactly; its colour only up to the premultiplication
        const auto drawn = colourSetFor (button, r.isHighlighted, r.isDown);
        EXPECT_EQ (drawn.getAlpha(), expected.getAlpha());
        // The red channel is only checked to within 4 because it is recovered from a premultiplied
        // pixel. At alpha `0x4c`, each stored step of red is worth about three steps after
        // un-premultiplying.
        EXPECT_NEAR (drawn.getRed(), 0xa0, 4);
    }
}

TEST_F (HeaderColoursTest, OpacityBecomesAByteRoundingHalvesToEven)
{
    // The cases cover the ends and the halfway points. Values below 0 and above 1 clamp to `0x00`
    // and `0xff`. At 0.5, 0.5 × 255 = 127.5 is expected as the even 128, and at 0.30, 76.5 is
    // expected as the even 76 (`0x4c`).
    const std::pair<float, int> cases[] = { { -1.0f, 0 }, { 0.0f, 0 }, { 0.30f, 0x4c }, { 0.55f, 0x8c },
                                            { 0.5f, 128 }, { 1.0f, 0xff }, { 2.0f, 0xff } };

    // The float is streamed after the assertion, so a failure shows which input it was.
    for (auto [a, byte] : cases)
        EXPECT_EQ (HeaderColours::opacityToAlphaByte (a), byte) << a;
}
