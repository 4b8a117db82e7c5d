/*
 * Tests ChartHandle through RecordingChartHandle, each test building its own handle on the
 * fixture's manager and driving it by writing parameters or calling its methods directly. The
 * tests cover how mouse-over and drag values mark the handle's section and how it follows its
 * bypass parameter. They also check that it leaves the manager's listener lists when destroyed and
 * how starting an audition writes the left and right audition values. Value box sizing, the hold
 * timer wrappers and the fades of its ring and image alphas are covered last.
 */
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
class Handle : public ChannelCurveFixture
{
protected:
    // Audition values come back as juce::var, so the tests cast them to int before comparing.
    juce::var audition (int id) { return manager.getNonAutomatableParamValue (id); }
};
} // namespace

// A value marks the section when it holds the section's bit, even with other bits set (eq2L |
// eq3L). Negative values and noFilter never mark it, even though -1 has every bit set.
TEST_F (Handle, NegativeOrNoSectionValuesNeverMarkTheSection)
{
    RecordingChartHandle handle (manager, ParamData::eq2L, 0);

    struct Case
    {
        int value;
        bool marked;
    };

    for (auto c : { Case { ParamData::eq2L, true }, Case { -1, false }, Case { ParamData::noFilter, false },
                    Case { ParamData::eq2L | ParamData::eq3L, true }, Case { ParamData::eq2R, false } })
    {
        SCOPED_TRACE (c.value);
        // The same value goes to both the mouse-over and the drag parameter, and each must set its
        // own flag.
        handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, c.value);
        handle.nonAutomatableParamValueChanged (ParamData::mouseDragFilter, c.value);
        EXPECT_EQ (handle.hovered, c.marked);
        EXPECT_EQ (handle.dragged, c.marked);
    }
}

// NaN, infinity, a double beyond the int range and a void var name no section, while 8.0, a
// whole-valued double equal to eq2L's bit, does.
TEST_F (Handle, ValuesThatAreNoIntegerNameNoSection)
{
    RecordingChartHandle handle (manager, ParamData::eq2L, 0);
    for (const auto& v : { juce::var (std::nan ("")), juce::var (INFINITY), juce::var (1.0e12), juce::var() })
    {
        handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, v);
        EXPECT_FALSE (handle.hovered) << v.toString();
    }
    handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, juce::var (8.0));
    EXPECT_TRUE (handle.hovered);
}

// Writing 0 to parameter 23 means EQ2 L is on and 1 means bypassed. The listener counts are taken
// before the handle exists, so its destructor must remove everything it added to both lists.
TEST_F (Handle, FollowsItsBypassAndLeavesTheManagerWhenDestroyed)
{
    set (23, 0.0f); // EQ2 L on
    const auto bypassListeners = manager.getAutomatableParameter (23)->listeners.size();
    const auto snapshotListeners = manager.getAutomatableParameter (ParamData::snapshotParamId)->listeners.size();
    {
        RecordingChartHandle handle (manager, ParamData::eq2L, 0);
        EXPECT_FALSE (handle.bypassed);
        set (23, 1.0f);
        EXPECT_TRUE (handle.bypassed);
        EXPECT_TRUE (manager.getAutomatableParameter (23)->listeners.contains (&handle));
    }
    EXPECT_EQ (manager.getAutomatableParameter (23)->listeners.size(), bypassListeners);
    EXPECT_EQ (manager.getAutomatableParameter (ParamData::snapshotParamId)->listeners.size(), snapshotListeners);
}

// The handle is the right channel's EQ2, channel 1. With the option off nothing is written. Mode 0
// writes 4 to both sides, while mode 1 writes it only to the right side, the handle's own channel.
TEST_F (Handle, AuditionFollowsTheOptionAndTheChannelMode)
{
    RecordingChartHandle handle (manager, ParamData::eq2R, 1);

    struct Case
    {
        bool option;
        float mode;
        int left, right;
    };

    for (auto c : { Case { false, 0.0f, 0, 0 }, Case { true, 0.0f, 4, 4 }, Case { true, 1.0f, 0, 4 } })
    {
        SCOPED_TRACE (testing::Message() << c.option << " " << c.mode);
        // Each case starts from a stopped audition so that a value from the previous case cannot
        // remain.
        handle.stopFilterAudition();
        manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, c.option);
        set (ParamData::eqModeParamId, c.mode);
        handle.startFilterAudition (ParamData::eq2Audition);
        EXPECT_EQ ((int) audition (ParamData::filterAuditionLeft), c.left);
        EXPECT_EQ ((int) audition (ParamData::filterAuditionRight), c.right);
    }

    handle.stopFilterAudition();
    EXPECT_EQ ((int) audition (ParamData::filterAuditionLeft), 0);
    EXPECT_EQ ((int) audition (ParamData::filterAuditionRight), 0);
}

// The value box gets a width of 94 and a height set by its field count: 1 gives 32, 2 gives 48 and
// 3 gives 72. A chart width of 0 places nothing, while 400 places the handle once with an inner
// width of 380.
TEST_F (Handle, ChartSizeSizesTheValueBoxAndPlacesTheHandleOnlyWhenUsable)
{
    for (auto [fields, height] : { std::pair { 1, 32 }, std::pair { 2, 48 }, std::pair { 3, 72 } })
    {
        RecordingChartHandle handle (manager, ParamData::eq1L, 0);
        handle.setValueBox (std::make_unique<juce::Component>(), fields);

        handle.setChartSize (0, 300);
        EXPECT_EQ (handle.positionUpdates, 0);
        EXPECT_EQ (handle.getValueBox()->getWidth(), 94);
        EXPECT_EQ (handle.getValueBox()->getHeight(), height);

        handle.setChartSize (400, 300);
        EXPECT_EQ (handle.positionUpdates, 1);
        EXPECT_EQ (handle.innerWidth, 380);
    }
}

TEST_F (Handle, HoldTimerWrappersReachThePrivateTimer)
{
    RecordingChartHandle handle (manager, ParamData::hpfL, 0);
    EXPECT_FALSE (handle.isHoldTimerRunning());
    handle.startHoldTimer (200);
    EXPECT_TRUE (handle.isHoldTimerRunning());
    handle.stopHoldTimer();
    EXPECT_FALSE (handle.isHoldTimerRunning());
}

// In state 2 the ring fades from 0 to 1 over 250 ms, so 125 ms gives 0.5. Dropping dragged gives
// state 1, where onAnimationEnd snaps the image to 0.8 and the ring to 0.
TEST_F (Handle, FadesOfItsThreeAlphas)
{
    RecordingChartHandle handle (manager, ParamData::eq1L, 0);
    handle.mouseOverEditor = handle.engaged = handle.dragged = true;
    handle.updateGraphAlphaColour(); // state 2: ring, image and background to 1
    handle.performAnimation (125.0);
    EXPECT_NEAR (handle.ringAlpha, 0.5f, 1e-5);
    handle.performAnimation (500.0);
    EXPECT_FLOAT_EQ (handle.imageAlpha, 1.0f);

    handle.dragged = false; // state 1: image to 0.8, snapped by the end
    handle.updateGraphAlphaColour();
    handle.onAnimationEnd();
    EXPECT_FLOAT_EQ (handle.imageAlpha, 0.8f);
    EXPECT_FLOAT_EQ (handle.ringAlpha, 0.0f);
}
