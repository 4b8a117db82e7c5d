/*
 * Tests the header's channel mode section, channel selector and focus button against the params
 * manager that HeaderFixture provides, using its setMode, setSelected, click, recorder and traffic
 * helpers. Each test sets parameter values, optionally clicks a button, then checks which buttons
 * are toggled on, the recorded traffic and the manager's values. PendingQuestion stands in for the
 * mode section's confirmation dialog: it holds the answer callback until the test calls answer, so
 * tests can act while a question is still open.
 */
#include "HeaderFixture.h"

#include "editor/ChannelMode.h"
#include "editor/ChannelSelector.h"
#include "editor/FocusComponent.h"

namespace
{
using namespace solvanor::test;

/** Holds the question the mode section asks, for the test to answer. */
struct PendingQuestion
{
    // Each ask increments the count and stores the answer callback without running it, so the
    // section's choice stays pending until the test answers.
    ChannelMode::Confirmation asker()
    {
        return [this] (std::function<void (int)> answer)
        {
            ++asked;
            pending = std::move (answer);
        };
    }

    // Fails and returns if nothing is pending. The callback is moved out and pending is explicitly
    // nulled before the call, so pending is empty whatever the moved-from function holds, and a
    // callback that asks again can store its new question.
    void answer (int result)
    {
        ASSERT_TRUE (pending != nullptr);
        auto callback = std::move (pending);
        pending = nullptr;
        callback (result);
    }

    // Lets tests prove that a click asked nothing, as when the current mode is clicked again.
    int asked = 0;
    std::function<void (int)> pending;
};

class ChannelModeSection : public HeaderFixture
{
protected:
    // With a 150 px width the three buttons sit in the lower 28 px: 2 + 58 + 1 + 38 + 1 + 50 =
    // 150.
    ChannelModeSection()
    {
        mode.setBounds (109, 10, 150, 56);
        mode.setConfirmation (question.asker());
    }

    bool shows (int i) { return mode.getButton (i).getToggleState(); }

    ChannelMode mode { manager };
    PendingQuestion question;
};

TEST_F (ChannelModeSection, ButtonsFillTheLowerHalf)
{
    EXPECT_EQ (mode.getButton (0).getBounds(), juce::Rectangle<int> (2, 28, 58, 28));
    EXPECT_EQ (mode.getButton (1).getBounds(), juce::Rectangle<int> (61, 28, 38, 28));
    EXPECT_EQ (mode.getButton (2).getBounds(), juce::Rectangle<int> (100, 28, 50, 28));
    EXPECT_EQ (mode.getButton (0).getButtonText(), "STEREO");
    EXPECT_EQ (mode.getButton (1).getButtonText(), "M/S");
    EXPECT_EQ (mode.getButton (2).getButtonText(), "DUAL");
}

TEST_F (ChannelModeSection, ShowsTheRoundedMode)
{
    // Each pair gives a mode value and the one button expected to be on; the others must be off.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 1.0f, 1 }, { 2.0f, 2 } };
    for (auto [value, shown] : cases)
    {
        setMode (value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (shows (i), i == shown) << value << " " << i;
    }
}

// A click on the mode already shown completes without a question and keeps that button on.
TEST_F (ChannelModeSection, ClickingTheCurrentModeAsksNothing)
{
    setMode (1.0f);
    click (mode.getButton (1));
    EXPECT_EQ (question.asked, 0);
    EXPECT_TRUE (shows (1));
}

TEST_F (ChannelModeSection, NoRestoresTheModeAndSendsNothing)
{
    setMode (0.0f);
    recorder.clear();
    click (mode.getButton (1));
    ASSERT_EQ (question.asked, 1);
    EXPECT_TRUE (shows (1)); // the choice awaiting confirmation

    // Answering 0 refuses: button 0 shows again and nothing reaches the manager.
    question.answer (0);
    EXPECT_TRUE (shows (0));
    EXPECT_FALSE (shows (1));
    EXPECT_TRUE (traffic().empty());
}

TEST_F (ChannelModeSection, YesToMidSideSetsTheModeInOneGestureAndResendsTheChannel)
{
    setMode (0.0f);
    setSelected (0);
    recorder.clear();
    click (mode.getButton (1));
    question.answer (1);

    // A yes writes the mode inside one begin/end bracket and then resends the channel as a
    // non-automatable value.
    EXPECT_EQ (traffic(), (std::vector<std::string> { "begin 0", "set 0 1", "na 1 0", "end 0" }));
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::eqModeParamId), 1.0f);
    EXPECT_TRUE (shows (1));
}

TEST_F (ChannelModeSection, StereoFromDualSelectsTheFirstChannelAndSwitchesFocusOff)
{
    setMode (2.0f);
    setSelected (1);
    // Focus is on here, so the switch to stereo must turn it off; that write comes after the
    // mode's bracket has ended.
    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 1);
    recorder.clear();

    click (mode.getButton (0));
    question.answer (1);

    // The model copies the first channel over the second on its way to stereo; the section's own traffic:
    EXPECT_EQ (traffic ({ 1, 2 }, { 0 }), (std::vector<std::string> { "begin 0", "set 0 0", "na 1 0", "end 0", "na 2 0" }));
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::eqModeParamId), 0.0f);
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::selectedChannel), 0);
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::channelFocus), 0);
}

TEST_F (ChannelModeSection, StereoWithFocusOffLeavesFocusAlone)
{
    setMode (1.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 0);
    recorder.clear();
    click (mode.getButton (0));
    question.answer (1);
    EXPECT_EQ (traffic ({ 1, 2 }, { 0 }), (std::vector<std::string> { "begin 0", "set 0 0", "na 1 0", "end 0" }));
}

TEST_F (ChannelModeSection, YesAfterTheHostMovedTheModeShowsAndCommitsTheChoice)
{
    setMode (2.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 1);
    click (mode.getButton (0));
    // The host moves the mode while the question is open; the section shows the host's value, but
    // the later yes still commits the clicked STEREO.
    setMode (1.0f); // automation while the question is open
    EXPECT_TRUE (shows (1));

    question.answer (1);
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::eqModeParamId), 0.0f);
    EXPECT_TRUE (shows (0));
    EXPECT_FALSE (shows (1));
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::channelFocus), 0);
}

// The section is destroyed before the answer arrives; answering must then reach nothing and record
// no traffic.
TEST_F (ChannelModeSection, AnswerAfterTheSectionIsGoneDoesNothing)
{
    auto other = std::make_unique<ChannelMode> (manager);
    PendingQuestion q;
    other->setConfirmation (q.asker());
    click (other->getButton (2));
    other.reset();
    recorder.clear();
    q.answer (1);
    EXPECT_TRUE (traffic().empty());
}

class ChannelSection : public HeaderFixture
{
protected:
    // The selector is 90 px wide; its button bounds depend on the mode's texts.
    ChannelSection() { channel.setBounds (280, 10, 90, 56); }

    ChannelSelector channel { manager };
};

TEST_F (ChannelSection, TextsAndLayoutFollowTheMode)
{
    setMode (2.0f);
    EXPECT_EQ (channel.getButton (0).getButtonText(), "LEFT");
    EXPECT_EQ (channel.getButton (1).getButtonText(), "RIGHT");
    EXPECT_EQ (channel.getButton (0).getBounds(), juce::Rectangle<int> (1, 28, 39, 28));
    EXPECT_EQ (channel.getButton (1).getBounds(), juce::Rectangle<int> (41, 28, 48, 28));

    setMode (1.0f);
    EXPECT_EQ (channel.getButton (0).getButtonText(), "MID");
    EXPECT_EQ (channel.getButton (1).getButtonText(), "SIDE");
    EXPECT_EQ (channel.getButton (0).getBounds(), juce::Rectangle<int> (5, 28, 38, 28));
    EXPECT_EQ (channel.getButton (1).getBounds(), juce::Rectangle<int> (44, 28, 41, 28));

    // Switching to stereo leaves the selector's texts as they were in the last non-stereo mode.
    setMode (0.0f); // stereo keeps the last texts
    EXPECT_EQ (channel.getButton (0).getButtonText(), "MID");
}

TEST_F (ChannelSection, SelectedChannelRoundsHalfToEven)
{
    // 0.5 rounds half to even, so it still selects the first button; 0.6 is the first value that
    // selects the second.
    const std::pair<double, bool> cases[] = { { 0.0, true }, { 0.4, true }, { 0.5, true }, { 0.6, false }, { 1.0, false } };
    for (auto [value, first] : cases)
    {
        setSelected (value);
        EXPECT_EQ (channel.getButton (0).getToggleState(), first) << value;
        EXPECT_EQ (channel.getButton (1).getToggleState(), ! first) << value;
    }
}

// Clicking the already selected channel writes nothing; only the click on the other channel
// changes the value.
TEST_F (ChannelSection, ClickWritesOnlyAChange)
{
    setMode (2.0f);
    setSelected (0);
    recorder.clear();

    click (channel.getButton (0));
    EXPECT_TRUE (traffic().empty());

    click (channel.getButton (1));
    EXPECT_EQ ((double) manager.getNonAutomatableParamValue (ParamData::selectedChannel), 1.0);
    EXPECT_TRUE (channel.getButton (1).getToggleState());
    EXPECT_FALSE (channel.getButton (0).getToggleState());
}

class FocusSection : public HeaderFixture
{
protected:
    FocusSection() { focus.setBounds (389, 10, 51, 56); }

    FocusComponent focus { manager };
};

TEST_F (FocusSection, MirrorsAndWritesChannelFocus)
{
    EXPECT_EQ (focus.getButton().getBounds(), juce::Rectangle<int> (1, 28, 49, 28));
    // Radio group 0 lets the button toggle on its own, and any nonzero focus value, such as 0.5,
    // shows as on.
    EXPECT_EQ (focus.getButton().getRadioGroupId(), 0);

    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 0.5);
    EXPECT_TRUE (focus.getButton().getToggleState());
    manager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, 0);
    EXPECT_FALSE (focus.getButton().getToggleState());

    // Each click flips channel focus, writing 1 and then 0.
    click (focus.getButton());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::channelFocus), 1);
    click (focus.getButton());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::channelFocus), 0);
}
} // namespace
