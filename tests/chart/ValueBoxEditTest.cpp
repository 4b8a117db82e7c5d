#include "ChartTestSupport.h"

#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <graph/ChannelGraphNode.h>
#include <params/ParamIds.h>

#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>

#include <gtest/gtest.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int eq2Bypass = 23, eq2Gain = 27;
const int eq2AutoQ = ParamIds::eqAutoQ (ParamData::eq2, 0);

/** The chart surface with its curves and value boxes on the real parameter model, as a user reaches them: every
    event goes to the surface, which hands it on. Left channel in dual mode (no mirroring), EQ2 engaged, auto-Q off. */
class ValueBoxEdit : public ParamsGuiFixture
{
protected:
    ValueBoxEdit()
    {
        set (ParamData::eqModeParamId, 1.0f);
        set (eq2Bypass, 0.0f);
        set (eq2AutoQ, 0.0f);
        panel.setSize (1038, 379);
        panel.setVisible (true);
        recorder.clear();
    }

    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }
    float value (int id) const { return manager.getParamValue (id); }

    /** What the manager stores for v written to id. */
    float snapped (int id, double v) const { return manager.getAutomatableParameter (id)->snapToLegalValue ((float) v); }

    ChartHandle& handle (int section) { return *panel.findHandle (section); }
    ChartTextBox& box (int section) { return *dynamic_cast<ChartTextBox*> (handle (section).getValueBox()); }

    /** Comes from off the chart onto a section's handle, every other handle of the channel out of reach, then onto the
        centre of one of its value fields (index -1: its engage button); returns that point. */
    juce::Point<float> onField (int section, int index)
    {
        mouse.exit ({ -1.0f, -1.0f });
        auto& h = handle (section);
        h.updateHandlePosition();
        for (const auto& [other, node] : panel.getShownChannel()->getSectionMap())
            if (other != section)
                node->getHandle()->bounds.setCentre ({ 5000.0f, 5000.0f });

        mouse.move (h.bounds.getCentre());
        EXPECT_EQ (panel.getHoveredSection(), section);

        auto& b = box (section);
        auto& target = index < 0 ? static_cast<juce::Component&> (b.getEngageButton()) : b.getField (index);
        const auto p = (target.getBounds() + b.getPosition()).toFloat().getCentre();
        mouse.move (p);
        EXPECT_EQ (h.componentUnderMouse, &target);
        return p;
    }

    /** Presses on a field and drags straight up in 2-pixel steps, calling `each` after every step; then releases. */
    void dragUp (juce::Point<float> p, int pixels, const std::function<void()>& each = [] {})
    {
        mouse.down (p);
        for (int dy = 2; dy <= pixels; dy += 2)
        {
            mouse.drag (p - juce::Point<float> (0.0f, (float) dy));
            each();
        }
        mouse.up (p - juce::Point<float> (0.0f, (float) pixels));
    }

    /** The ids with a gesture open now. */
    std::string openGestures() const
    {
        std::string open;
        for (int id = 0; id < manager.getNumParams(); ++id)
            if (manager.getGestureCount (id) != 0)
                open += " " + std::to_string (id);
        return open;
    }

    ManualFrameClock clock;
    ChartPanel panel { manager, clock };
    SyntheticMouse mouse { panel };
};
} // namespace

// The box follows its handle as the value moves it; the drag is measured on the surface, so moving up only ever
// raises the value, 250 pixels for the whole range. Every field of every section of the channel.
TEST_F (ValueBoxEdit, DraggingAFieldUpRaisesItsValueByTheDistanceOnTheSurface)
{
    for (const auto& [section, node] : panel.getShownChannel()->getSectionMap())
    {
        auto& b = box (section);
        set (b.getParamIds()[0], 0.0f);

        for (int i = 0; i < b.getNumFields(); ++i)
        {
            auto& field = b.getField (i);
            const auto id = field.getParameterId();
            SCOPED_TRACE (testing::Message() << "section " << section << " field " << i << " id " << id);
            const auto& range = field.getRange();
            set (id, snapped (id, range.convertFrom0to1 (0.3)));
            const auto start = range.convertTo0to1 ((double) value (id));

            auto last = value (id);
            auto backwards = 0;
            dragUp (onField (section, i), 100, [&]
            {
                backwards += value (id) < last ? 1 : 0;
                last = value (id);
            });

            EXPECT_EQ (backwards, 0) << "steps that lowered the value";
            EXPECT_EQ (value (id), snapped (id, range.convertFrom0to1 (juce::jmin (1.0, start + 100.0 / 250.0))));
            EXPECT_EQ (openGestures(), "");
        }
    }
}

// Shift makes the drag ten times finer from where it is, and releasing Shift goes on from the value reached, both
// measured on the surface.
TEST_F (ValueBoxEdit, ShiftReanchorsTheDragOnTheSurface)
{
    const auto& range = box (ParamData::eq2L).getField (1).getRange();
    set (eq2Gain, -9.0f);
    const auto start = range.convertTo0to1 (-9.0);
    const auto p = onField (ParamData::eq2L, 1);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    auto last = value (eq2Gain);
    auto backwards = 0;
    auto y = p.y;
    auto up = [&] (int pixels, juce::ModifierKeys mods)
    {
        for (int dy = 0; dy < pixels; dy += 2)
        {
            mouse.drag ({ p.x, y -= 2.0f }, mods);
            backwards += value (eq2Gain) < last ? 1 : 0;
            last = value (eq2Gain);
        }
    };

    mouse.down (p);
    up (40, {});
    panel.modifierKeysChanged (shift);
    up (100, shift); // the first event after the change is skipped; the distance still counts from the anchor
    panel.modifierKeysChanged ({});
    up (20, {});
    mouse.up ({ p.x, y });

    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (value (eq2Gain), snapped (eq2Gain, range.convertFrom0to1 (start + 40.0 / 250.0 + 100.0 / 2500.0 + 20.0 / 250.0)));
    EXPECT_EQ (openGestures(), "");
}
