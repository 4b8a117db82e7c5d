/*
 * Tests the behaviour shared by chart handles, using TestDigitalHandle. It covers how the
 * editor-hover, filter-hover and drag values choose an alpha state and fade towards its ring,
 * image and background alphas. It also covers how filter audition writes the left and right
 * audition values, when the value box shows, and the geometry of the digital look. Each test
 * builds handles on the fixture's manager. It drives them by calling their listener callbacks
 * directly or through a SyntheticMouse, then reads results back from the manager or the recorder,
 * which is cleared just before the step under check.
 */
#include "ChartTestSupport.h"

#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
class HandleBase : public ParamsGuiFixture
{
protected:
    // Reads an audition value back as an int; the audition tests compare it only against 0 and 4.
    int audition (int id) { return (int) manager.getNonAutomatableParamValue (id); }
};
} // namespace

TEST_F (HandleBase, StateRowsAndTheirFades)
{
    // One combination of inputs, with the alpha state and final ring, image and background alphas
    // it should produce.
    struct Row
    {
        bool editor, engaged, dragged, hovered;
        int state;
        float ring, image, background;
    };

    // For example, the last row (mouse off the editor, handle not engaged, dragged and hovered)
    // must give state 0 with all three alphas ending at 0, so drag and hover count for nothing
    // there.
    const Row rows[] {
        { true, true, true, false, 2, 1.0f, 1.0f, 1.0f },   { true, true, false, true, 3, 0.0f, 1.0f, 1.0f },
        { true, true, false, false, 1, 0.0f, 0.8f, 1.0f },  { true, false, true, true, 5, 0.8f, 0.8f, 1.0f },
        { true, false, false, true, 6, 0.0f, 0.8f, 1.0f },  { true, false, false, false, 4, 0.0f, 0.5f, 1.0f },
        { false, true, true, false, 2, 1.0f, 1.0f, 1.0f },  { false, true, false, true, 7, 0.0f, 0.8f, 1.0f },
        { false, false, true, true, 0, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << r.editor << r.engaged << r.dragged << r.hovered);
        // A fresh handle for each row; the halfway checks expect exactly half of each target, so
        // every fade here is taken to start from zero and move linearly.
        TestDigitalHandle handle (manager, ParamData::eq3L, 0);
        handle.engaged = r.engaged;
        handle.nonAutomatableParamValueChanged (ParamData::mouseOverEditor, r.editor);
        // Hover uses noFilter for "nothing hovered", whereas the drag value below uses -1.
        handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, r.hovered ? (int) ParamData::eq3L : (int) ParamData::noFilter);
        handle.nonAutomatableParamValueChanged (ParamData::mouseDragFilter, r.dragged ? (int) ParamData::eq3L : -1);
        // Called once all three inputs are in place, so the state reflects the whole combination.
        handle.updateGraphAlphaColour();
        EXPECT_EQ (handle.alphaState, r.state);

        // Two steps of 125 complete the fade, so after the first step each alpha sits at half its
        // target.
        handle.performAnimation (125.0); // half way
        EXPECT_NEAR (handle.ringAlpha, r.ring * 0.5f, 1e-5f);
        EXPECT_NEAR (handle.imageAlpha, r.image * 0.5f, 1e-5f);
        EXPECT_NEAR (handle.backgroundAlpha, r.background * 0.5f, 1e-5f);
        handle.performAnimation (125.0);
        EXPECT_NEAR (handle.ringAlpha, r.ring, 1e-5f);
        EXPECT_NEAR (handle.imageAlpha, r.image, 1e-5f);
        EXPECT_NEAR (handle.backgroundAlpha, r.background, 1e-5f);
    }
}

TEST_F (HandleBase, HoveringAnEngagedSectionFadesItsImageUpAndBack)
{
    TestDigitalHandle handle (manager, ParamData::eq4L, 0);
    handle.engaged = true;
    handle.nonAutomatableParamValueChanged (ParamData::mouseOverEditor, true);
    // Jumps the first fade to its end, so the image alpha starts at the engaged, unhovered 0.8 of
    // state 1.
    handle.onAnimationEnd();
    ASSERT_FLOAT_EQ (handle.imageAlpha, 0.8f);

    handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, (int) ParamData::eq4L);
    handle.updateGraphAlphaColour(); // a second call starts no second fade
    handle.performAnimation (125.0);
    // Halfway from 0.8 to 1.0 is 0.9, so this fade starts from the current alpha, not from zero.
    EXPECT_NEAR (handle.imageAlpha, 0.9f, 1e-5f);
    handle.performAnimation (125.0);
    EXPECT_NEAR (handle.imageAlpha, 1.0f, 1e-5f);

    handle.nonAutomatableParamValueChanged (ParamData::mouseOverEditor, false); // state 7
    // One full-length step returns the image alpha to 0.8, the state-7 value in the table above.
    handle.performAnimation (250.0);
    EXPECT_NEAR (handle.imageAlpha, 0.8f, 1e-5f);
}

TEST_F (HandleBase, AuditionTruthTable)
{
    // Covers every mix of the auditioning option, the three EQ modes and the two channels: twelve
    // cases.
    for (auto option : { false, true })
        for (auto mode : { 0.0f, 1.0f, 2.0f })
            for (auto channel : { 0, 1 })
            {
                SCOPED_TRACE (testing::Message() << option << " mode " << mode << " channel " << channel);
                TestDigitalHandle handle (manager, channel == 0 ? ParamData::eq2L : ParamData::eq2R, channel);
                // Stops any audition left on the shared manager by an earlier case, so both
                // audition values start at 0.
                handle.stopFilterAudition();
                manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, option);
                manager.setParamValue (nullptr, ParamData::eqModeParamId, mode);
                recorder.clear();

                handle.startFilterAudition (ParamData::eq2Audition);

                // With the option on, the handle's own channel auditions at 4, and the other
                // channel follows only in mode 0. For example, option on, mode 1, channel 0 gives
                // left 4 and right 0; option off gives 0 on both.
                const auto own = option ? 4 : 0;
                const auto other = option && mode == 0.0f ? 4 : 0;
                EXPECT_EQ (audition (ParamData::filterAuditionLeft), channel == 0 ? own : other);
                EXPECT_EQ (audition (ParamData::filterAuditionRight), channel == 1 ? own : other);
                // Every write made by the start is tagged with the handle, seen through its
                // NonAutomatableParamListener base, as its source.
                for (const auto& e : recorder.events())
                    EXPECT_EQ (e.source, ParamRecorder::sourceOf (static_cast<TdParamsManager::NonAutomatableParamListener*> (&handle)));

                recorder.clear();
                handle.stopFilterAudition(); // always both, always 0
                // The stop writes exactly two non-automatable values, both 0, in this order.
                EXPECT_THAT (recorder.lines (recorder.events()),
                             testing::ElementsAre (testing::StartsWith ("na 48 0"), testing::StartsWith ("na 49 0")));
            }
}

TEST_F (HandleBase, APressHeldOnAFieldAuditionsUntilReleased)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
    TestDigitalHandle handle (manager, ParamData::eq2L, 0);
    // Sizing the chart first gives the box and its fields a layout to press on.
    handle.setChartSize (800, 400);
    auto& field = handle.box().getField (1);
    field.setVisible (true);

    // The audition does not begin on the press; it waits for the hold timer, so the loop is pumped
    // for up to 10000 until the left value reaches 4.
    SyntheticMouse mouse (field);
    mouse.down ({ 10.0f, 10.0f });
    EXPECT_TRUE (handle.isHoldTimerRunning());
    ASSERT_TRUE (pumpUntil ([&] { return audition (ParamData::filterAuditionLeft) == 4; }, 10000));
    // Mode 1 is not mode 0, so the right channel stays silent.
    EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);

    mouse.up ({ 10.0f, 10.0f });
    // Releasing clears the audition and stops the timer straight away, with no pumping.
    EXPECT_EQ (audition (ParamData::filterAuditionLeft), 0);
    EXPECT_FALSE (handle.isHoldTimerRunning());

    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, false);
    mouse.down ({ 10.0f, 10.0f });
    EXPECT_FALSE (handle.isHoldTimerRunning()); // nothing to audition with the option off
    mouse.up ({ 10.0f, 10.0f });
}

TEST_F (HandleBase, BoxShowsWhileItsSectionIsHoveredOverTheChart)
{
    TestDigitalHandle handle (manager, ParamData::hpfL, 0);
    juce::Component parent;
    // Added as a hidden child so its visibility can be switched and read; it is removed before the
    // parent goes out of scope.
    parent.addChildComponent (handle.box());
    EXPECT_FALSE (handle.box().isVisible());

    // With the chart flag set through the manager, hovering the handle's own section shows the
    // box, and -1 hides it again.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, true);
    handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, (int) ParamData::hpfL);
    EXPECT_TRUE (handle.box().isVisible());
    handle.nonAutomatableParamValueChanged (ParamData::mouseOverFilter, -1);
    EXPECT_FALSE (handle.box().isVisible());
    parent.removeChildComponent (&handle.box());
}

TEST_F (HandleBase, DigitalLookHasItsRingsAndSharesOnePicturePerSection)
{
    TestDigitalHandle left (manager, ParamData::eq1L, 0);
    TestDigitalHandle right (manager, ParamData::eq1R, 1);
    EXPECT_EQ (left.bounds.getWidth(), 12.5f);
    // 5 * 1.25 + 6.25 = 12.5.
    EXPECT_FLOAT_EQ (left.valueBoxGap, 5.0f * 1.25f + 6.25f);
    ASSERT_TRUE (left.handleImage.isValid());
    EXPECT_EQ (left.handleImage.getWidth(), 25);
    // Left and right handles of one section compare equal to a single image, the one the image
    // cache holds under that hash code.
    EXPECT_TRUE (left.handleImage == right.handleImage);
    EXPECT_TRUE (left.handleImage == juce::ImageCache::getFromHashCode (28));

    // The white ring covers the outer 1.5 pixels, the black one the next 0.6.
    const auto outer = left.outerRingPath.getBounds();
    EXPECT_NEAR (outer.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (outer.getWidth(), 12.5f, 0.01f);
    const auto inner = left.innerRingPath.getBounds();
    EXPECT_NEAR (inner.getX(), 1.5f, 0.01f);
    // The inner ring starts 1.5 in from each side, so its width is 12.5 - 3 = 9.5, with a slightly
    // looser tolerance.
    EXPECT_NEAR (inner.getWidth(), 12.5f - 3.0f, 0.02f);
}
