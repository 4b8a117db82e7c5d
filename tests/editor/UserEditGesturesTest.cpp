#include "PanelFixture.h"

#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <editor/FilterParamsBox.h>
#include <editor/FilterSettingsPanel.h>
#include <editor/ParamSlider.h>
#include <editor/PopUpFilterSettingsButton.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChartHandle.h>
#include <params/ParamIds.h>

#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>
#include <support/UndoStepCheck.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace solvanor::test;

namespace
{
constexpr int eq2Bypass = 23, eq2Freq = 25, eq2Gain = 27, eq2Bandwidth = 29, lpfBypass = 11, lpfFreq = 13, hpfSlope = 65,
              eq1Shelf = 72;
const int eq2AutoQ = ParamIds::eqAutoQ (ParamData::eq2, 0);

/** The editor's views that write parameters, on the real parameter model and its undo history: the chart surface
    (its handles) and, made by each edit, a filter box's value or settings. Left channel in dual mode (no mirroring),
    EQ2 engaged with auto-Q off, the history on a hand-moved clock. */
class UserEdit : public PanelFixture
{
public: // for the table of edits
    using PanelFixture::manager;
    using PanelFixture::set;

    UserEdit()
    {
        manager.getUndoManager().setClock ([this] { return now; });
        set (ParamData::eqModeParamId, 1.0f);
        set (eq2Bypass, 0.0f);
        set (eq2AutoQ, 0.0f);
        panel.setSize (1038, 379);
        panel.setVisible (true);
        recorder.clear();
    }

    /** Comes from off the chart onto a section's handle, every other handle of the channel out of reach, and then,
        when a field is named, onto that field of its value box; returns where the pointer rests. */
    juce::Point<float> onHandle (ChartPanel& chart, SyntheticMouse& mouse, int section, int field = -1)
    {
        mouse.exit ({ -1.0f, -1.0f });
        auto& h = *chart.findHandle (section);
        h.updateHandlePosition();
        for (const auto& [other, node] : chart.getShownChannel()->getSectionMap())
            if (other != section)
                node->getHandle()->bounds.setCentre ({ 5000.0f, 5000.0f });

        const auto p = h.bounds.getCentre();
        mouse.move (p);
        EXPECT_EQ (chart.getHoveredSection(), section);
        if (field < 0)
            return p;

        auto& box = *dynamic_cast<ChartTextBox*> (h.getValueBox());
        const auto onField = (box.getField (field).getBounds() + box.getPosition()).toFloat().getCentre();
        mouse.move (onField);
        EXPECT_EQ (h.componentUnderMouse, &box.getField (field));
        return onField;
    }

    /** Presses where the pointer is, drags straight up (down for negative pixels) in 2-pixel steps and releases. */
    void dragUp (juce::Point<float> p, int pixels)
    {
        const auto step = pixels < 0 ? -2 : 2;
        mouse.down (p);
        for (int dy = step; std::abs (dy) <= std::abs (pixels); dy += step)
            mouse.drag (p - juce::Point<float> (0.0f, (float) dy));
        mouse.up (p - juce::Point<float> (0.0f, (float) pixels));
    }

    /** Wheel turns on EQ2's handle itself, close together: one burst, which goes on. */
    void wheelOnEq2 (int turns)
    {
        const auto p = onHandle (panel, mouse, ParamData::eq2L);
        for (int i = 0; i < turns; ++i)
            mouse.wheel (p, 0.5f);
        EXPECT_TRUE (eq2Burst().isActive());
    }

    TdMouseWheelWaitableEvent& eq2Burst() { return *panel.findHandle (ParamData::eq2L)->handleWheelBracket; }

    /** A double-click on a filter box value, the text typed into the editor it opens, and Return. */
    void type (ParamSlider& slider, const juce::String& text)
    {
        SyntheticMouse onValue (slider.getLabel());
        onValue.alsoDeliverTo (slider);
        onValue.doubleClick ({ 69.0f, 20.0f });
        auto* editor = slider.getLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return slider.getLabel().getCurrentTextEditor() == nullptr; }));
    }

    static std::unique_ptr<ParamSlider> makeSlider (SolvaneParamsManager& m, int id)
    {
        auto slider = std::make_unique<ParamSlider> (m, id, juce::Colours::orange);
        slider->setBounds (0, 0, 138, 41);
        return slider;
    }

    /** Opens a filter box's settings with its button and chooses an item, as a user does. */
    void choose (int section, int item)
    {
        FilterParamsBox box (manager, section);
        box.setBounds (0, 0, 138, 163);
        SyntheticMouse (*box.getSettingsButton()).click ({ 10.0f, 10.0f });
        auto& settings = *box.getSettingsPanel();
        ASSERT_TRUE (settings.isVisible());
        SyntheticMouse onItem (*settings.getItem (item));
        onItem.alsoDeliverTo (settings);
        onItem.click ({ 60.0f, 16.0f });
        EXPECT_FALSE (settings.isVisible());
    }

    /** A quiet moment: the next gesture begins a step of its own. */
    void later() { now += DorvelUndoManager::mergeWindowMs + 100; }

    /** The automatable writes since the last clear made while no gesture was open on their id. */
    std::string writesOutsideTheirGestures() const
    {
        std::vector<bool> open ((size_t) manager.getNumParams(), false);
        std::string outside;
        for (const auto& e : recorder.events())
        {
            if (! e.isAutomatable() || ! juce::isPositiveAndBelow (e.id, manager.getNumParams()))
                continue;
            if (e.kind == ParamRecorder::Event::Kind::begin || e.kind == ParamRecorder::Event::Kind::end)
                open[(size_t) e.id] = e.kind == ParamRecorder::Event::Kind::begin;
            else if (! open[(size_t) e.id])
                outside += " [" + e.toString() + "]";
        }
        return outside;
    }

    juce::uint32 now = 100000;
    ManualFrameClock clock;
    ChartPanel panel { manager, clock };
    SyntheticMouse mouse { panel };
};

/** One user action in the editor: what it is set up on, what the user does, and the ids it changes. */
struct Edit
{
    const char* name;
    std::function<void (UserEdit&)> setUp;
    std::function<void (UserEdit&)> act;
    std::vector<int> changed;
};

void PrintTo (const Edit& e, std::ostream* os) { *os << e.name; }

class UserEdits : public UserEdit,
                  public ::testing::WithParamInterface<Edit>
{
};
} // namespace

// Each action writes its parameters inside gestures on them, so that a host records them as the user's, leaves none
// open once the button is up and the wheel has stopped, and makes one undo step that gives every value back.
TEST_P (UserEdits, WritesOnlyInsideGesturesAndMakeOneUndoStep)
{
    const auto& edit = GetParam();
    edit.setUp (*this);
    pumpPending(); // what the set-up made the auto-Q rule post
    ASSERT_FALSE (manager.getUndoManager().canUndo());
    const OneUndoStep step (manager, edit.changed);
    recorder.clear();

    later();
    edit.act (*this);
    pumpPending();

    EXPECT_EQ (writesOutsideTheirGestures(), "");
    EXPECT_EQ (openGestures (manager), "") << "with no button down and no burst running";
    step.expectAfterEdit ([this] { later(); });
}

INSTANTIATE_TEST_SUITE_P (
    Edits, UserEdits,
    ::testing::Values (
        Edit { "WheelOnAHandle", [] (auto&) {},
               [] (auto& t)
               {
                   t.wheelOnEq2 (3);
                   t.eq2Burst().endWheelGesture(); // as its timer does when the burst runs out
               },
               { eq2Bandwidth } },
        Edit { "WheelOnAHandleUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t)
               {
                   t.wheelOnEq2 (2);
                   t.eq2Burst().endWheelGesture();
               },
               { eq2Bandwidth, eq2AutoQ } },
        Edit { "WheelOnAHandleThenADragThatOutlivesTheBurst", [] (auto&) {},
               [] (auto& t)
               {
                   t.wheelOnEq2 (2);
                   const auto p = t.panel.findHandle (ParamData::eq2L)->bounds.getCentre();
                   t.mouse.down (p);
                   t.eq2Burst().endWheelGesture(); // runs out while the handle is held: the release ends both
                   t.mouse.drag (p + juce::Point<float> (30.0f, -30.0f));
                   t.mouse.up (p + juce::Point<float> (30.0f, -30.0f));
               },
               { eq2Bandwidth, eq2Freq, eq2Gain } },
        Edit { "WheelOnAHandleOfAChartClosedMidBurst", [] (auto&) {},
               [] (auto& t)
               {
                   auto chart = std::make_unique<ChartPanel> (t.manager, t.clock);
                   chart->setSize (1038, 379);
                   {
                       SyntheticMouse chartMouse { *chart };
                       const auto p = t.onHandle (*chart, chartMouse, ParamData::eq2L);
                       chartMouse.wheel (p, 0.5f);
                       chartMouse.wheel (p, 0.5f);
                   }
                   chart.reset();
               },
               { eq2Bandwidth } },
        Edit { "TypedValueInABypassedFilterBox", [] (auto& t) { t.set (eq2Bypass, 1.0f); },
               [] (auto& t) { t.type (*UserEdit::makeSlider (t.manager, eq2Gain), "4"); }, { eq2Gain, eq2Bypass } },
        Edit { "TypedBandwidthUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t) { t.type (*UserEdit::makeSlider (t.manager, eq2Bandwidth), "4.5"); },
               { eq2Bandwidth, eq2AutoQ } },
        Edit { "BandwidthDragUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t)
               {
                   auto slider = UserEdit::makeSlider (t.manager, eq2Bandwidth);
                   SyntheticMouse onValue (slider->getLabel());
                   onValue.alsoDeliverTo (*slider);
                   onValue.dragFromTo ({ 69.0f, 20.0f }, { 69.0f, -20.0f });
               },
               { eq2Bandwidth, eq2AutoQ } },
        // The release's end routine snaps the frequency the drag left into the low-pass steps another way.
        Edit { "LowPassFieldDragEndingBetweenSteps", [] (auto& t) { t.set (lpfBypass, 0.0f); },
               [] (auto& t) { t.dragUp (t.onHandle (t.panel, t.mouse, ParamData::lpfL, 0), -30); }, { lpfFreq } },
        Edit { "GainFieldDragAfterTheFrequencyChangedElsewhere",
               [] (auto& t)
               {
                   // The pointer was on the field and left the chart; the frequency changed meanwhile.
                   t.onHandle (t.panel, t.mouse, ParamData::eq2L, 1);
                   t.mouse.exit ({ -1.0f, -1.0f });
                   t.set (eq2Freq, 2000.0f);
               },
               [] (auto& t)
               {
                   const auto& h = *t.panel.findHandle (ParamData::eq2L);
                   auto& box = *dynamic_cast<ChartTextBox*> (h.getValueBox());
                   const auto p = (box.getField (1).getBounds() + box.getPosition()).toFloat().getCentre();
                   t.mouse.move (p); // straight back onto the field
                   t.dragUp (p, 20);
               },
               { eq2Gain } },
        Edit { "SlopeChoice", [] (auto& t) { t.set (hpfSlope, 0.0f); }, [] (auto& t) { t.choose (ParamData::hpfL, 1); }, { hpfSlope } },
        Edit { "ShelfChoice", [] (auto&) {}, [] (auto& t) { t.choose (ParamData::eq1L, 1); }, { eq1Shelf } }),
    [] (const auto& info) { return std::string (info.param.name); });
