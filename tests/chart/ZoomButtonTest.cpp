/*
 * Tests the zoom button without its menu. The label and zoom index follow graphScale: zero gives
 * "-15" and index 0, and every other value tried gives "-6" and index 1. The label and background
 * paths exist only once the button has a size. The hover background follows enter and exit, not
 * the press state. A rendered image is checked for rounded corners and label colour.
 */
#include <chart/ZoomButton.h>

#include <lookandfeel/GuiColours.h>
#include <lookandfeel/Sve_GUI.h>
#include <lookandfeel/TdPathHelpers.h>
#include <params/ParamData.h>

#include <support/GuiFixtures.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
/** The button registered for "GRAPH SCALE" as the chart area does it. */
class ZoomButtonView : public ParamsGuiFixture
{
protected:
    ZoomButtonView() { manager.addNonAutomatableParamListener (&button, ParamData::graphScale, TdParamsManager::callBackNow); }
    // The destructor body runs before the button member is destroyed, so removal happens while the
    // button still exists.
    ~ZoomButtonView() override { manager.removeNonAutomatableParamListener (&button, ParamData::graphScale); }

    void setScale (const juce::var& v) { manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, v); }

    static juce::Path labelFor (const juce::String& text)
    {
        juce::Path p;
        // The expected label is Lato at 15 px, centred in the button's 38 × 28 box.
        td_path_helpers::addTextToPath (p, Sve_GUI::td_latoFont().withHeight (15.0f), text, 0.0f, 0.0f, 38.0f, 28.0f,
                                        juce::Justification::centred);
        return p;
    }

    ZoomButton button { manager };
};
} // namespace

TEST_F (ZoomButtonView, LabelAndIndexFollowTheGraphScale)
{
    EXPECT_EQ (button.getName(), "Zoom Button");
    EXPECT_EQ (button.getLabel(), "-15");
    EXPECT_EQ (button.getZoomIndex(), 0);

    // 2 and -1 both read as index 1, and the doubles 0.0 and 1.0 act like the ints 0 and 1.
    const std::tuple<juce::var, const char*, int> cases[] { { 1, "-6", 1 },   { 0, "-15", 0 },  { 2, "-6", 1 },
                                                            { -1, "-6", 1 },  { 0.0, "-15", 0 }, { 1.0, "-6", 1 } };

    for (auto& [value, label, index] : cases)
    {
        SCOPED_TRACE (value.toString());
        setScale (value);
        EXPECT_EQ (button.getLabel(), label);
        EXPECT_EQ (button.getZoomIndex(), index);
    }

    // other ids are none of its business
    button.nonAutomatableParamValueChanged (ParamData::levelMeterType, 0);
    EXPECT_EQ (button.getLabel(), "-6");
}

TEST_F (ZoomButtonView, PathsAreBuiltOnlyWithASizeAndFollowTheLabel)
{
    setScale (1);
    // The button has no size yet, so even a scale change builds no paths.
    EXPECT_TRUE (button.getLabelPath().isEmpty());
    EXPECT_TRUE (button.getBackgroundPath().isEmpty());

    button.setSize (38, 28);
    EXPECT_TRUE (button.getLabelPath() == labelFor ("-6"));
    // The background path spans the whole button.
    EXPECT_EQ (button.getBackgroundPath().getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 38.0f, 28.0f));

    setScale (0);
    EXPECT_TRUE (button.getLabelPath() == labelFor ("-15"));
}

TEST_F (ZoomButtonView, HoverBackgroundFromEnterToExitWhateverThePress)
{
    button.setSize (38, 28);
    button.setVisible (true);
    SyntheticMouse mouse (button);

    // The sample point lies inside the box at its left edge, away from the label.
    auto background = [&] { return colourAt (render (button), 3, 14); };

    EXPECT_TRUE (coloursNear (background(), ZoomButton::backgroundColour));

    mouse.enter ({ 19, 14 });
    EXPECT_TRUE (coloursNear (background(), ZoomButton::hoverBackgroundColour));

    // a press changes nothing: only enter and exit do
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (coloursNear (background(), ZoomButton::hoverBackgroundColour));

    // x 50 lies outside the 38-wide button.
    mouse.exit ({ 50, 14 });
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (coloursNear (background(), ZoomButton::backgroundColour));
    // The press state stays down while the background shows plain, so only exit decided the
    // colour.
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
}

TEST_F (ZoomButtonView, DrawsARoundedDarkBoxWithTheGreyLabel)
{
    button.setSize (38, 28);
    // At scale 4 the image is 152 × 112, so button points are multiplied by 4.
    const auto image = render (button, 4.0f);

    // the corners are rounded away
    EXPECT_EQ (colourAt (image, 0, 0).getAlpha(), 0);
    // Pixel (76, 2) lies on the top edge, midway between the rounded corners.
    EXPECT_TRUE (pixelNear (image, 4 * 19, 2, ZoomButton::backgroundColour));

    // some pixel of the label is in the label colour
    bool labelShown = false;
    // Scans row 56, the vertical middle, for any pixel within 4 of the label colour, and stops at
    // the first hit.
    for (int x = 0; x < image.getWidth() && ! labelShown; ++x)
        labelShown = coloursNear (colourAt (image, x, 4 * 14), GuiColours::labelColour, 4);
    EXPECT_TRUE (labelShown);
}
