/*
 * Checks DeviceSelector::nextStep against a table of situations, each a Look paired with the Step
 * it must give. A Look's six fields are, in order: whether the question stands, how the selector
 * closed, whether the user is busy, whether the window is on screen, whether the process has the
 * keyboard, and whether the pointer came. nameOf turns each Step into text so that a failure
 * prints readable names.
 */
#include <editor/DeviceSelector.h>

#include <gtest/gtest.h>

namespace
{
using Close = DeviceSelector::Close;
using Look = DeviceSelector::Look;
using Step = DeviceSelector::Step;

// Compared as strings so that a mismatch names both steps instead of printing enum values.
const char* nameOf (Step step)
{
    switch (step)
    {
        case Step::forget: return "forget";
        case Step::answer: return "answer";
        case Step::wait: return "wait";
        case Step::put: return "put";
        case Step::takeTheKeyboardAndPut: return "take the keyboard and put";
    }

    // Reached only for a value outside the five enumerators, such as an integer cast to Step.
    return "?";
}

// When the device question is put, and what a close of the selector that put it means. Columns: the question stands,
// how the selector closed, the user busy, the window on the screen, the process has the keyboard, the pointer came.
TEST (DeviceSelectorMoment, WhenTheQuestionIsPutAndWhatItsCloseAnswers)
{
    // One row per situation: its label for the failure message, the Look given to nextStep and the
    // Step expected. For example, a question that stands, with no close, the user not busy, the
    // window on screen, no keyboard and the pointer just arrived must give takeTheKeyboardAndPut;
    // the same row with the keyboard gives put.
    const struct
    {
        const char* name;
        Look look;
        Step step;
    } cases[] = {
        // the timer's looks
        { "the user is here", { true, Close::none, false, true, true, false }, Step::put },
        { "void meanwhile", { false, Close::none, false, true, true, false }, Step::forget },
        { "void while busy", { false, Close::none, true, true, true, false }, Step::forget },
        { "a menu open, a drag, a value typed", { true, Close::none, true, true, true, false }, Step::wait },
        { "busy as the pointer comes", { true, Close::none, true, true, false, true }, Step::wait },
        { "the window is not on the screen", { true, Close::none, false, false, true, false }, Step::wait },
        { "the user works elsewhere", { true, Close::none, false, true, false, false }, Step::wait },
        { "the pointer comes onto the window", { true, Close::none, false, true, false, true }, Step::takeTheKeyboardAndPut },
        { "the keyboard and the pointer", { true, Close::none, false, true, true, true }, Step::put },

        // the selector that put it closes
        { "a pick", { false, Close::usersPick, false, true, true, false }, Step::answer },
        { "Escape or a click", { true, Close::usersKeyOrClick, false, true, true, false }, Step::answer },
        { "Escape or a click, the keyboard gone meanwhile", { true, Close::usersKeyOrClick, false, true, false, false }, Step::answer },
        { "a plug-in window closed every menu", { true, Close::aPluginWindowClosed, false, true, true, false }, Step::wait },
        { "every menu closed, the question void", { false, Close::aPluginWindowClosed, false, true, true, false }, Step::forget },
        { "JUCE closed it as the process left the front", { true, Close::unheard, false, true, false, false }, Step::wait },
        { "JUCE closed it on a click of the USB button", { true, Close::unheard, false, true, true, false }, Step::answer },
        { "closed unheard, the question void", { false, Close::unheard, false, true, false, false }, Step::forget },
    };

    // EXPECT rather than ASSERT, so every row runs after a failing one, and each failure carries
    // its row's label.
    for (const auto& c : cases)
        EXPECT_STREQ (nameOf (DeviceSelector::nextStep (c.look)), nameOf (c.step)) << c.name;
}
} // namespace
