#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/HeaderMasterSlider.h>
#include <editor/ParamSlider.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
using EditorClosedMidDrag = EditorOnDesktop;

struct DragCase
{
    const char* name;
    std::function<TdSlider& (SolvaneAudioProcessorEditor&)> slider;
    std::function<int (TdSlider&)> parameterId;
};

// The host closes the window while the button is still down on a value slider or an output knob: the drag's gesture
// ends while the slider is whole, and nothing calls back into it once it is going (the sanitizer build catches a
// call into a destroyed listener).
TEST_F (EditorClosedMidDrag, TheOpenGestureEndsAndTheEditorOpensAgain)
{
    const DragCase cases[] = {
        { "filter box value slider",
          [] (SolvaneAudioProcessorEditor& e) -> TdSlider&
          { return *e.getMainView().getParamsPanel().getBox (false, 1)->getSlider (0); },
          [] (TdSlider& s) { return static_cast<ParamSlider&> (s).getParameterId(); } },
        { "output knob",
          [] (SolvaneAudioProcessorEditor& e) -> TdSlider&
          { return e.getMainView().getHeaderPanel().getOutput().getSlider (0); },
          [] (TdSlider& s) { return static_cast<HeaderMasterSlider&> (s).getParamId(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& slider = c.slider (open());
        const auto id = c.parameterId (slider);
        const auto p = centreOf (slider);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);

        recorder.clear();
        time += 1000;
        mouse (slider, p);
        mouse (slider, p, down);
        mouse (slider, p.translated (0.0f, -20.0f), down);
        mouse (slider, p.translated (0.0f, -40.0f), down);
        ASSERT_THAT (recorder.automatable (id), ::testing::Not (::testing::IsEmpty()));
        ASSERT_EQ (recorder.automatable (id).back().kind, ParamRecorder::Event::Kind::set) << "the drag is open";

        editor.reset();
        EXPECT_TRUE (recorder.isOneGesture (id)) << ::testing::PrintToString (recorder.lines (recorder.automatable (id)));
        pumpPending();

        // The next editor works as the first one did: a drag opens and closes a gesture of its own.
        auto& again = c.slider (open());
        recorder.clear();
        time += 1000;
        mouse (again, p);
        mouse (again, p, down);
        mouse (again, p.translated (0.0f, -20.0f), down);
        mouse (again, p.translated (0.0f, -20.0f));
        EXPECT_TRUE (recorder.isOneGesture (id)) << ::testing::PrintToString (recorder.lines());
        editor.reset();
        pumpPending();
    }
}
} // namespace
