/*
 * Tests the editor's header panel and its signature child. The fixture gives the panel a 1250 by
 * 100 area, and the tests then pin each child's bounds, the order of the children, which children
 * show in each channel mode, when the edition label appears for a device serial, and the painted
 * gradient. One test checks that a panel destroyed on the shared manager takes no further
 * parameter changes. The signature tests size a PluginSignature on its own and check its logo,
 * title and label layout, and that switching the label twice is harmless.
 */
#include "HeaderFixture.h"

#include "editor/HeaderPanelView.h"
#include "lookandfeel/GuiColours.h"

namespace
{
using namespace solvanor::test;

class HeaderPanel : public HeaderFixture
{
protected:
    // Every expected rectangle below assumes this exact size; setBounds runs the layout, so the
    // children are placed before any test body.
    HeaderPanel() { header.setBounds (0, 0, 1250, 100); }

    HeaderPanelView header { manager };
};

TEST_F (HeaderPanel, LayoutAtTheDesignWidth)
{
    EXPECT_EQ (header.getEngage().getBounds(), juce::Rectangle<int> (16, 4, 68, 92));
    EXPECT_EQ (header.getChannelMode().getBounds(), juce::Rectangle<int> (109, 10, 150, 56));
    EXPECT_EQ (header.getChannelSelector().getBounds(), juce::Rectangle<int> (280, 10, 90, 56));
    EXPECT_EQ (header.getFocus().getBounds(), juce::Rectangle<int> (389, 10, 51, 56));
    EXPECT_EQ (header.getSignature().getBounds(), juce::Rectangle<int> (519, 2, 212, 85));
    EXPECT_EQ (header.getOutput().getBounds(), juce::Rectangle<int> (1101, 10, 106, 68));
    // The output's right edge is 1101 + 106 = 1207, which leaves a 43-pixel margin to the panel's
    // 1250 width.
    EXPECT_EQ (1250 - header.getOutput().getRight(), 43);
}

TEST_F (HeaderPanel, ChildrenLieInTheirOrder)
{
    // The index order is the child order: index 0 lies at the back and index 5, the signature, at
    // the front.
    const juce::Component* expected[] = { &header.getEngage(),          &header.getOutput(),       &header.getFocus(),
                                          &header.getChannelSelector(), &header.getChannelMode(), &header.getSignature() };
    ASSERT_EQ (header.getNumChildComponents(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (header.getChildComponent (i), expected[i]) << i;
}

TEST_F (HeaderPanel, ChannelAndFocusShowOnlyOutsideStereo)
{
    // Mode 0 hides the channel selector and focus, while modes 1 and 2 show both.
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { 1.0f, true }, { 2.0f, true } };
    for (auto [mode, shown] : cases)
    {
        setMode (mode);
        EXPECT_EQ (header.getChannelSelector().isVisible(), shown) << mode;
        EXPECT_EQ (header.getFocus().isVisible(), shown) << mode;
    }
}

TEST_F (HeaderPanel, EditionLabelForSerialsThousandToThousandFortyNine)
{
    // The pairs 999/1000 and 1049/1050 bracket the inclusive range, and -1 and 0 cover
    // non-positive serials. The second 1000, coming after 0, checks that the label returns once it
    // has been removed.
    const std::pair<juce::int64, bool> cases[] = {
        { 999, false }, { 1000, true }, { 1049, true }, { 1050, false }, { -1, false }, { 1000, true }, { 0, false },
    };
    for (auto [serial, shown] : cases)
    {
        manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (serial));
        EXPECT_EQ (header.getSignature().getEditionLabel() != nullptr, shown) << serial;
    }
    // The static predicate is also checked on its own at the lowest int64 value.
    EXPECT_FALSE (HeaderPanelView::isCalverinEdition (std::numeric_limits<juce::int64>::min()));
}

TEST_F (HeaderPanel, BackgroundRunsFromHeaderGreyToTheEditorsBackground)
{
    juce::Image image (juce::Image::ARGB, 1250, 100, true);
    {
        juce::Graphics g (image);
        header.paint (g);
    }
    // Each channel may differ by one level to allow for gradient rounding, but full opacity is
    // required, so an unpainted pixel fails.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
               && std::abs (a.getBlue() - b.getBlue()) <= 1 && a.getAlpha() == 255;
    };
    // Pixel centres sit half a row inside, so the ends are within one step of the stops.
    EXPECT_TRUE (near (image.getPixelAt (5, 0), GuiColours::headerBackgroundColour));
    EXPECT_TRUE (near (image.getPixelAt (1245, 0), GuiColours::headerBackgroundColour));
    EXPECT_TRUE (near (image.getPixelAt (5, 99), GuiColours::backgroundColour));
    // The centre of row 50 sits at y = 50.5 of 100, which gives 0.505 of the way down the vertical
    // gradient.
    EXPECT_TRUE (near (image.getPixelAt (640, 50), GuiColours::headerBackgroundColour.interpolatedWith (GuiColours::backgroundColour, 0.505f)));
}

TEST_F (HeaderPanel, LeavesNoListenerBehind)
{
    {
        // A second panel on the same manager is built and destroyed first, so the writes below
        // would reach it if it had left a listener registered.
        HeaderPanelView other (manager);
        other.setBounds (0, 0, 1250, 100);
    }
    setMode (2.0f);
    setSelected (1);
    manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1001));
    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 1);
    manager.setParamValue (nullptr, 3, 1.0f);
    // The surviving header still follows the focus change, and its button is toggled on.
    EXPECT_TRUE (header.getFocus().getButton().getToggleState());
}

class Signature : public MessageFixture
{
protected:
    PluginSignature signature;
};

TEST_F (Signature, LayoutAtTheHeadersWidth)
{
    // These are the bounds the header gives its signature at the design width.
    signature.setBounds (519, 2, 212, 85);
    const auto logo = signature.getLogo().getBounds();
    EXPECT_EQ (logo.getX(), 19);
    EXPECT_EQ (logo.getY(), 5);
    EXPECT_EQ (logo.getWidth(), 174);

    const auto title = signature.getTitle().getBounds();
    // The title's top is the logo's bottom scaled by 1.12 and rounded, and it spans the full 212
    // width.
    EXPECT_EQ (title, juce::Rectangle<int> (0, juce::roundToInt (logo.getBottom() * 1.12), 212, 21));
    EXPECT_NEAR (signature.getTitle().getFont().getHeight(), 14.07f, 0.001f);
    EXPECT_FALSE (signature.getTitle().getGlyphPath().isEmpty());
    EXPECT_EQ (signature.getEditionLabel(), nullptr);

    signature.enableCalverinLabel (true);
    auto* label = signature.getEditionLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Calverin Edition");
    // The label's top is the title's bottom scaled by 0.96 and rounded to the nearest integer.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, (int) std::nearbyint (title.getBottom() * 0.96), 212, 21));
    EXPECT_NEAR (label->getFont().getHeight(), 13.65f, 0.001f);
    EXPECT_TRUE (label->getFont().isItalic());
    // The label must end within the signature's 85-pixel height.
    EXPECT_LE (label->getBottom(), 85);
}

TEST_F (Signature, SwitchingOnTwiceMakesNoSecondLabel)
{
    signature.setBounds (0, 0, 212, 85);
    signature.enableCalverinLabel (true);
    auto* first = signature.getEditionLabel();
    signature.enableCalverinLabel (true);
    EXPECT_EQ (signature.getEditionLabel(), first);
    // The logo and title plus one label make three children; the second enable reuses the same
    // label.
    EXPECT_EQ (signature.getNumChildComponents(), 3);
    signature.enableCalverinLabel (false);
    signature.enableCalverinLabel (false);
    EXPECT_EQ (signature.getEditionLabel(), nullptr);
    EXPECT_EQ (signature.getNumChildComponents(), 2);
}

TEST_F (Signature, UnsizedSignatureTakesTheSwitchAndLaysOutOnTheNextResize)
{
    signature.enableCalverinLabel (true);
    ASSERT_NE (signature.getEditionLabel(), nullptr);
    // An unsized signature still creates the label, but with empty bounds until the next resize
    // lays it out.
    EXPECT_TRUE (signature.getEditionLabel()->getBounds().isEmpty());
    signature.setBounds (0, 0, 212, 85);
    EXPECT_FALSE (signature.getEditionLabel()->getBounds().isEmpty());
    EXPECT_FALSE (signature.getEditionLabel()->getGlyphPath().isEmpty());
}
} // namespace
