/*
 * Renders the filter on/off button and the auto-Q toggle in each of their states and checks the
 * pixels they paint. A bypassed button is grey and shows a background only while hovered, and an
 * engaged button is tinted with its section colour unless the box is highlighted. The auto-Q gears
 * are grey or section-coloured by engagement, with an alpha set by the toggle state, and sit at
 * fixed proportions of a 33-unit square. Each test sets state through fixture parameters or
 * setters, renders, then samples points or counts matching pixels.
 */
#include "PanelFixture.h"

#include "editor/AutoQToggle.h"
#include "editor/FilterOnOffButton.h"
#include "lookandfeel/GuiColours.h"

#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

namespace
{
using solvanor::test::PanelFixture;
using solvanor::test::SyntheticMouse;
using solvanor::test::colourAt;
using solvanor::test::coloursNear;
using solvanor::test::countPixelsNear;
using solvanor::test::render;

// Given to every button and toggle built here, so the tint expectations can be built from it.
const juce::Colour sectionColour = GuiColours::filterEq2Colour;

class FilterButtonsPaintTest : public PanelFixture
{
protected:
    // Builds the button for section ParamData::eq2L at its 138 by 41 header-row size, so point
    // (10, 30) lies in the row's background.
    std::unique_ptr<FilterOnOffButton> makeButton()
    {
        auto button = std::make_unique<FilterOnOffButton> (manager, ParamData::eq2L, sectionColour);
        button->setBounds (0, 0, 138, 41);
        return button;
    }

    // A point of the header row away from the icon.
    static juce::Colour backgroundOf (FilterOnOffButton& b) { return colourAt (render (b), 10, 30); }
};

TEST_F (FilterButtonsPaintTest, BypassedButtonIsGreyWithABackgroundOnlyWhileHovered)
{
    // Parameter 23 at 1 bypasses the eq2L section before the button is built, so the button starts
    // in its grey look.
    set (23, 1.0f);
    auto button = makeButton();

    auto image = render (*button);
    EXPECT_EQ (colourAt (image, 10, 30).getAlpha(), 0);
    EXPECT_GT (countPixelsNear (image, GuiColours::labelColour), 10);
    // No pixel comes within 8 of the tinted background, so a bypassed button draws no section tint
    // at all.
    EXPECT_EQ (countPixelsNear (image, sectionColour.withAlpha ((juce::uint8) 0x99), 8), 0);

    // The mouse enters at the same point that is sampled, so the hover background covers the
    // sample.
    SyntheticMouse (*button).enter ({ 10.0f, 30.0f });
    image = render (*button);
    EXPECT_TRUE (coloursNear (colourAt (image, 10, 30), GuiColours::mouseOverColour));
    // The grey label now lies over the hover background, so it is matched with a looser tolerance
    // of 40.
    EXPECT_GT (countPixelsNear (image, GuiColours::labelColour, 40), 10);
}

TEST_F (FilterButtonsPaintTest, EngagedButtonIsTintedUnlessItsBoxIsHighlighted)
{
    // Parameter 23 at 0 engages the section.
    set (23, 0.0f);
    auto button = makeButton();

    const auto image = render (*button);
    // Low alphas lose a few steps of colour to premultiplication.
    EXPECT_TRUE (coloursNear (colourAt (image, 10, 30), sectionColour.withAlpha ((juce::uint8) 0x26), 4));
    // An engaged button draws no pixel in the grey label colour.
    EXPECT_EQ (countPixelsNear (image, GuiColours::labelColour), 0);

    // A highlighted box draws its own tint, and the button then leaves its background fully
    // transparent.
    button->setHighlighted (true);
    EXPECT_EQ (backgroundOf (*button).getAlpha(), 0);
}

TEST_F (FilterButtonsPaintTest, AutoQGearsAreGreyForABypassedBandAndHalfAlphaWhileOff)
{
    AutoQToggle toggle ("AUTO-Q");
    toggle.setDrawingColour (sectionColour);
    toggle.setBounds (0, 0, 33, 33);

    // Engagement chooses between grey and the section colour, and the toggle state chooses alpha
    // 0x59 when off or 0xb2 when on.
    struct Case { bool engaged; bool on; juce::Colour expected; };
    const Case cases[] {
        { false, false, GuiColours::labelColour.withAlpha ((juce::uint8) 0x59) },
        { false, true, GuiColours::labelColour.withAlpha ((juce::uint8) 0xb2) },
        { true, false, sectionColour.withAlpha ((juce::uint8) 0x59) },
        { true, true, sectionColour.withAlpha ((juce::uint8) 0xb2) },
    };

    for (const auto& c : cases)
    {
        // Labels each failure with its case, since all four cases reuse the same toggle.
        SCOPED_TRACE (juce::String (c.engaged ? "engaged " : "bypassed ") + (c.on ? "on" : "off"));
        toggle.setEngaged (c.engaged);
        toggle.setToggleState (c.on, juce::dontSendNotification);
        const auto image = render (toggle);
        EXPECT_GT (countPixelsNear (image, c.expected), 10);
    }
}

TEST_F (FilterButtonsPaintTest, AutoQGearsMeshWhenOnAndStandApartWhenOff)
{
    AutoQToggle toggle ("AUTO-Q");
    toggle.setBounds (0, 0, 33, 33);

    // Gear bounds are read after setBounds, so they reflect the 33 by 33 layout.
    const auto big = toggle.getBigGear().getBounds();
    const auto small = toggle.getSmallGear().getBounds();

    // The pair is centred, and the gears' outer circles overlap by their teeth.
    EXPECT_NEAR (big.getX() + small.getRight(), 33.0f, 1.0f);
    EXPECT_LT (small.getX(), big.getRight());
    // The big gear is the 33-unit side divided by 2.7, about 12.2, and the small gear is that
    // divided by 1.35 again, about 9.1.
    EXPECT_NEAR (big.getWidth(), 33.0f / 2.7f, 0.3f);
    EXPECT_NEAR (small.getWidth(), 33.0f / 2.7f / 1.35f, 0.3f);
    // 6.25 halves exactly to 3.125 in binary floating point, so an exact comparison is sound.
    EXPECT_EQ (AutoQToggle::apartOffset * 2.0f, 6.25f);
}
} // namespace
