/*
 * Drives the gain field of an eq1L handle's value box with synthetic mouse drags in a real window.
 * Each check reads the gain, the third entry of the handle drag record that the params manager
 * holds. Parameter 19 starts at -9, position 0.2 of a -15..15 range. The expected numbers fit
 * 0.004 of the range per pixel for a plain drag and a tenth of that with Shift.
 */
#include "ChartTestSupport.h"

#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
// Shift drags hide and free the pointer, which needs a display.
class ValueFieldOnDisplay : public WindowFixture
{
protected:
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
};
} // namespace

TEST_F (ValueFieldOnDisplay, DragOf125PixelsIsHalfTheRangeOrAFifthOfThatWithShift)
{
    // The same manager serves both passes, so the gain is set again at the top of each pass.
    for (auto [mods, expected] : { std::pair { juce::ModifierKeys(), 6.0 },
                                   std::pair { juce::ModifierKeys (juce::ModifierKeys::shiftModifier), -7.5 } })
    {
        manager.setParamValue (nullptr, 19, -9.0f); // range position 0.2
        auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
        auto& box = boxOf (*handle);
        box.setVisible (true);
        auto& f = box.getField (1);
        // The box is told the pointer is on the field before any press, as a real pointer would
        // do.
        box.mouseEntered (f.getBounds().getCentre());

        SyntheticMouse mouse (f);
        mouse.down ({ 30.0f, 200.0f }, mods);
        mouse.drag ({ 30.0f, 75.0f }, mods);
        // The 125 px upward drag gives these numbers. Plain, 125 × 0.004 = 0.5, so 0.2 → 0.7,
        // which is -15 + 21 = 6. With Shift, 0.05, so 0.2 → 0.25, which is -7.5.
        EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (ParamData::handleXyqDrag)[2], expected, 1e-4);
        mouse.up ({ 30.0f, 75.0f }, mods);
        // After the release the pointer is bound again, whichever modifiers the drag used.
        EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isUnboundedMouseMovementEnabled());
    }
}

TEST_F (ValueFieldOnDisplay, ShiftChangeSkipsOneDragAndGoesOnFromTheValueReached)
{
    manager.setParamValue (nullptr, 19, -9.0f);
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& box = boxOf (*handle);
    box.setVisible (true);
    auto& f = box.getField (1);
    box.mouseEntered (f.getBounds().getCentre());
    // Reads the gain entry of the record afresh on each call.
    auto value = [&] { return (double) manager.getNonAutomatableParamValue (ParamData::handleXyqDrag)[2]; };

    SyntheticMouse mouse (f);
    mouse.down ({ 30.0f, 200.0f });
    mouse.drag ({ 30.0f, 75.0f });
    ASSERT_NEAR (value(), 6.0, 1e-4);

    // Shift is reported to the field mid-drag. Unlike the first test, the press here had no
    // modifiers.
    f.modifierKeysChanged (juce::ModifierKeys::shiftModifier);
    mouse.drag ({ 30.0f, 50.0f }, juce::ModifierKeys::shiftModifier); // skipped
    EXPECT_NEAR (value(), 6.0, 1e-4);
    mouse.drag ({ 30.0f, 50.0f }, juce::ModifierKeys::shiftModifier); // 25 px fine from 75: +0.01
    // The worked step is 25 px × 0.0004 = 0.01 of 30 dB = 0.3, added to 6.0 to give 6.3.
    EXPECT_NEAR (value(), 6.3, 1e-4);
    mouse.up ({ 30.0f, 50.0f });
}
