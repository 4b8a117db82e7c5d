/*
 * Tests for the engage section of the header: the two power buttons and the link toggle, built on
 * the header fixture's manager and recorder. It checks their layout, the gestures a click sends,
 * which controls show for each channel mode and selected channel, how the link icon is drawn, and
 * that the section removes every listener it added when it is deleted.
 */
#include "HeaderFixture.h"

#include "editor/EngageButton.h"
#include "support/Pixels.h"

namespace
{
using namespace solvanor::test;

class EngageSection : public HeaderFixture
{
protected:
    // The section is given its 68 x 92 header bounds up front, so its children are laid out before
    // each test runs.
    EngageSection() { engage.setBounds (16, 4, 68, 92); }

    EngageButton engage { manager };
};

TEST_F (EngageSection, LayoutAtTheHeadersWidth)
{
    // Both power buttons share one spot, and the visibility rules show only one of them at a time.
    EXPECT_EQ (engage.getPowerButton (0).getBounds(), juce::Rectangle<int> (5, 5, 58, 58));
    EXPECT_EQ (engage.getPowerButton (1).getBounds(), juce::Rectangle<int> (5, 5, 58, 58));
    EXPECT_EQ (engage.getLinkButton().getBounds(), juce::Rectangle<int> (15, 63, 40, 20));
}

TEST_F (EngageSection, ClickOnTheEngagedButtonSendsZeroInOneGesture)
{
    manager.setParamValue (nullptr, ParamData::engageLParamId, 1.0f);
    ASSERT_TRUE (engage.getPowerButton (0).getToggleState());

    recorder.clear();
    click (engage.getPowerButton (0));

    // Exactly begin, set to 0 and end on id 1, with no other traffic.
    EXPECT_EQ (traffic(), (std::vector<std::string> { "begin 1", "set 1 0", "end 1" }));
    // All from the section itself, so it is not called back.
    const auto events = recorder.automatable (ParamData::engageLParamId);
    ASSERT_FALSE (events.empty());
    EXPECT_NE (events.front().source, nullptr);
    // A non-null source marks the writes as the section's own, so the manager does not call the
    // section back with them.
    EXPECT_TRUE (recorder.isOneGestureFrom (events.front().source, ParamData::engageLParamId, { 0.0f }));
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::engageLParamId), 0.0f);
    EXPECT_FALSE (engage.getPowerButton (0).getToggleState());
}

TEST_F (EngageSection, ClickOnTheRightButtonEngagesTheRightChannel)
{
    // Mode 2 with channel 1 selected shows the right power button, which writes the engageR id
    // (2).
    setMode (2.0f);
    setSelected (1);
    manager.setParamValue (nullptr, ParamData::engageRParamId, 0.0f);
    ASSERT_TRUE (engage.getPowerButton (1).isVisible());

    recorder.clear();
    click (engage.getPowerButton (1));
    const auto events = traffic();
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events.front(), "begin 2");
    EXPECT_NE (std::find (events.begin(), events.end(), "set 2 1"), events.end());
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::engageRParamId), 1.0f);
}

TEST_F (EngageSection, VisibilityFollowsModeAndSelectedChannel)
{
    struct Case
    {
        float mode;
        double selected;
        bool left, right, link;
    };
    // Power buttons take the second channel from 0.5 on; stereo always shows the left one.
    const Case cases[] = {
        { 0.0f, 0.0, true, false, false }, { 0.0f, 1.0, true, false, false }, { 0.0f, 0.5, true, false, false },
        { 1.0f, 0.0, true, false, false }, { 1.0f, 1.0, false, true, false }, { 1.0f, 0.5, false, true, false },
        { 1.0f, 0.4, true, false, false }, { 2.0f, 0.0, true, false, true },  { 2.0f, 1.0, false, true, true },
        { 2.0f, 0.5, false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode) + " selected " + std::to_string (c.selected));
        setMode (c.mode);
        setSelected (c.selected);
        EXPECT_EQ (engage.getPowerButton (0).isVisible(), c.left);
        EXPECT_EQ (engage.getPowerButton (1).isVisible(), c.right);
        EXPECT_EQ (engage.getLinkButton().isVisible(), c.link);
    }
}

TEST_F (EngageSection, LinkToggleMirrorsAndWritesLinkedEngage)
{
    setMode (2.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);
    // The toggle follows a write from outside, and a click flips both the toggle and the stored
    // flag.
    EXPECT_TRUE (engage.getLinkButton().getToggleState());

    recorder.clear();
    click (engage.getLinkButton());
    EXPECT_FALSE (engage.getLinkButton().getToggleState());
    EXPECT_FALSE ((bool) manager.getNonAutomatableParamValue (ParamData::linkedEngage));
}

TEST_F (EngageSection, LinkIconIsCentredAndTwentySevenAndAHalfWide)
{
    const auto bounds = engage.getLinkButton().getIcon().getBounds();
    EXPECT_NEAR (bounds.getCentreX(), 20.0f, 0.05f);
    EXPECT_NEAR (bounds.getCentreY(), 10.0f, 0.05f);
    // The expected width is 26.125 − 1.375 + 1.85625 ≈ 26.61 pixels, within 0.1, centred in the 40
    // x 20 button.
    EXPECT_NEAR (bounds.getWidth(), 26.125f - 1.375f + 1.85625f, 0.1f);
}

TEST_F (EngageSection, LinkIconIsDrawnAtTheHeaderButtonOpacity)
{
    auto& link = engage.getLinkButton();
    // Brightest alpha over the icon: the icon is filled in one colour.
    const auto iconAlpha = [&link]
    {
        // The brightest alpha in the render stands for the icon's opacity, because the icon is
        // filled in one colour.
        const auto image = render (link);
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = std::max (best, (int) image.getPixelAt (x, y).getAlpha());
        return best;
    };

    link.setToggleState (false, juce::dontSendNotification);
    // The brightest alpha is 0x4c when the toggle is off and full when it is on.
    EXPECT_EQ (iconAlpha(), 0x4c);
    link.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (iconAlpha(), 0xff);
}

TEST_F (EngageSection, LeavesNoListenerBehind)
{
    const int automatableIds[] = { ParamData::engageLParamId, ParamData::engageRParamId, ParamData::eqModeParamId };
    const int naIds[] = { ParamData::selectedChannel, ParamData::linkedEngage };

    const auto counts = [&]
    {
        std::vector<int> n;
        for (auto id : automatableIds)
            n.push_back (manager.getAutomatableParameter (id)->listeners.size());
        for (auto id : naIds)
            n.push_back (manager.getNumNonAutomatableListeners (id));
        return n;
    };

    const auto before = counts();
    auto section = std::make_unique<EngageButton> (manager);
    const auto registered = counts();

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (registered[i], before[i] + 1) << "the section follows each of its ids once (" << i << ")";

    section.reset();
    EXPECT_EQ (counts(), before);

    // nothing is called on the deleted section (ASan would see it)
    manager.setParamValue (nullptr, ParamData::engageLParamId, 1.0f);
    setSelected (1);
    manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
}
} // namespace
