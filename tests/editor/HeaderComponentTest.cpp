/*
 * Renders the header section and the header button and checks what they draw. A section draws its
 * title, if it has one, in grey and centred in the upper half of its height, and writes no
 * parameter. A button shows hover, press and toggle through its text alpha alone, with no
 * background or border. Each click flips the button, and a radio group keeps one button on. Two
 * helpers scan a rendered image, one for the extent of non-transparent pixels and one for the most
 * opaque pixel.
 */
#include <editor/HeaderButton.h>
#include <editor/HeaderComponent.h>

#include <support/GuiFixtures.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

using namespace solvanor::test;

namespace
{
/** The bounds of every pixel that is not transparent. */
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    // Starts empty. An empty result means the image has no ink at all.
    juce::Rectangle<int> ink;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

    return ink;
}

/** The most opaque pixel: the text colour itself where a glyph covers a pixel fully. */
juce::Colour strongestPixel (const juce::Image& image)
{
    // A default colour has alpha 0, so a fully transparent image returns it.
    juce::Colour strongest;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);

    return strongest;
}

using HeaderSections = ParamsGuiFixture;
} // namespace

TEST_F (HeaderSections, AnEmptyTitleDrawsNothing)
{
    HeaderComponent section ("", manager);
    section.setSize (120, 60);

    EXPECT_FALSE (section.hasTitleText());
    // With no title, every pixel of the section stays transparent.
    EXPECT_TRUE (isTransparent (render (section), section.getLocalBounds()));
}

TEST_F (HeaderSections, TitlesAreDrawnCentredInTheUpperHalf)
{
    for (const auto* title : { "OUTPUT", "CHANNEL", "CHANNEL MODE" })
    {
        SCOPED_TRACE (title);
        HeaderComponent section (title, manager);
        section.setSize (160, 60);
        const auto image = render (section);
        const auto ink = inkBounds (image);

        EXPECT_EQ (section.getName(), title);
        ASSERT_FALSE (ink.isEmpty());
        // The ink stays within the top 30 rows of a 60-high section.
        EXPECT_LE (ink.getBottom(), 30);
        EXPECT_NEAR (ink.getCentreX(), 80, 2);
        EXPECT_NEAR (ink.getCentreY(), 15, 3);
        // Zero tolerance: a fully covered pixel must be exactly the text colour.
        EXPECT_TRUE (coloursNear (strongestPixel (image), juce::Colour (0xffa0a0a0), 0));
        // The fixture's recorder must stay empty, because drawing a section writes no parameter.
        EXPECT_EQ (recorder.events().size(), 0u) << "a section writes nothing";
    }
}

TEST_F (HeaderSections, TheTitleAreaIsTheUpperHalfRoundedHalfToEven)
{
    // Title height is half the section height, rounded half to even. 45 gives 22.5, which rounds
    // to 22; 47 gives 23.5, which rounds to 24; 1 gives 0.5, which rounds to 0.
    const std::pair<int, int> heightToTitle[] = { { 60, 30 }, { 45, 22 }, { 47, 24 }, { 1, 0 } };

    for (auto [height, titleHeight] : heightToTitle)
    {
        HeaderComponent section ("OUTPUT", manager);
        section.setSize (100, height);
        EXPECT_EQ (section.getTitleArea(), juce::Rectangle<int> (0, 0, 100, titleHeight)) << height;
    }
}

namespace
{
using HeaderButtons = ParamsGuiFixture;
} // namespace

TEST_F (HeaderButtons, TextOpacityShowsHoverAndPress)
{
    struct Case
    {
        const char* what;
        int radioGroup;
        bool on;
        std::function<void (SyntheticMouse&)> act;
        int alpha;
    };

    // A plain button dims to 0x8c while pressed when on. A radio button that is on stays at 0xff,
    // both hovered and pressed.
    const Case cases[] = {
        { "off, idle", 0, false, [] (SyntheticMouse&) {}, 0x4c },
        { "off, hovered", 0, false, [] (SyntheticMouse& m) { m.enter ({ 30, 14 }); }, 0x8c },
        { "off, pressed", 0, false, [] (SyntheticMouse& m) { m.down ({ 30, 14 }); }, 0xff },
        { "on, idle", 0, true, [] (SyntheticMouse&) {}, 0xff },
        { "on, pressed", 0, true, [] (SyntheticMouse& m) { m.down ({ 30, 14 }); }, 0x8c },
        { "radio off, hovered", 3, false, [] (SyntheticMouse& m) { m.enter ({ 30, 14 }); }, 0x8c },
        { "radio on, hovered", 3, true, [] (SyntheticMouse& m) { m.enter ({ 30, 14 }); }, 0xff },
        { "radio on, pressed", 3, true, [] (SyntheticMouse& m) { m.down ({ 30, 14 }); }, 0xff },
        { "radio off, idle", 3, false, [] (SyntheticMouse&) {}, 0x4c },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HeaderButton button ("DUAL");
        button.setSize (60, 28);
        button.setVisible (true);
        button.setRadioGroupId (c.radioGroup);
        button.setToggleState (c.on, juce::dontSendNotification);
        SyntheticMouse mouse (button);

        c.act (mouse);
        const auto image = render (button);

        // The most opaque pixel is taken as the text colour, since nothing else is drawn.
        const auto text = strongestPixel (image);
        EXPECT_EQ (text.getAlpha(), c.alpha);
        EXPECT_NEAR (text.getRed(), 0xa0, 4);
        EXPECT_FALSE (isTransparent (image, button.getLocalBounds()));
        EXPECT_TRUE (isTransparent (image, { 0, 0, 60, 3 })) << "no background or border";
    }
}

TEST_F (HeaderButtons, EachClickFlipsTheStateAndARadioGroupKeepsOneOn)
{
    // The shared parent is needed because radio grouping works among sibling buttons with the same
    // group id.
    juce::Component parent;
    HeaderButton stereo ("STEREO"), dual ("DUAL");

    for (auto* b : { &stereo, &dual })
    {
        b->setRadioGroupId (1);
        parent.addAndMakeVisible (b);
        b->setSize (60, 28);
    }

    SyntheticMouse onStereo (stereo), onDual (dual);

    onStereo.click ({ 30, 14 });
    EXPECT_TRUE (stereo.getToggleState());

    onDual.click ({ 30, 14 });
    EXPECT_TRUE (dual.getToggleState());
    // Turning dual on turns stereo off, so only one button of the group is on.
    EXPECT_FALSE (stereo.getToggleState());

    // With no radio group, each click flips the state: on after the first click, off after the
    // second.
    HeaderButton alone ("FOCUS");
    alone.setSize (60, 28);
    alone.setVisible (true);
    SyntheticMouse onAlone (alone);
    onAlone.click ({ 30, 14 });
    EXPECT_TRUE (alone.getToggleState());
    onAlone.click ({ 30, 14 });
    EXPECT_FALSE (alone.getToggleState());
}
