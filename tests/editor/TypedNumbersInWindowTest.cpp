#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/HeaderMasterSlider.h>
#include <editor/ParamSlider.h>
#include <hardware/SolvaneHidBridge.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamRanges.h>

#include <sim/SimulatedUnit.h>
#include <support/LoopWatchdog.h>

using namespace solvanor::test;

namespace
{
/** Values typed into the editor's value rows and its OUTPUT through the window: a double-click opens the row's text
    editor, the keys go to it one by one, Return closes it. */
class TypedNumbersInWindow : public EditorOnDesktop
{
protected:
    struct Field
    {
        juce::Component& control;   // what the double-click goes to
        juce::Label& label;         // the label that opens its text editor
    };

    Field fieldOf (SolvaneAudioProcessorEditor& e, int id)
    {
        auto& output = e.getMainView().getHeaderPanel().getOutput().getSlider (0);

        if (id == 3)
            return { output, output.getValueLabel() };

        for (int column = 0; column < 7; ++column)
            if (auto* box = e.getMainView().getParamsPanel().getBox (false, column))
                for (int i = 0; i < box->getNumSliders(); ++i)
                    if (auto* slider = box->getSlider (i); slider->getParameterId() == id)
                        return { *slider, slider->getLabel() };

        ADD_FAILURE() << "no row of id " << id;
        return { output, output.getValueLabel() };
    }

    ::testing::AssertionResult typeAndReturn (juce::Component& window, Field field, const juce::String& text)
    {
        time += 1000;
        const auto p = centreOf (field.control);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        mouse (field.control, p);
        mouse (field.control, p, down);
        mouse (field.control, p);
        mouse (field.control, p, down);
        mouse (field.control, p);

        if (field.label.getCurrentTextEditor() == nullptr)
            return ::testing::AssertionFailure() << "the double-click opened no text editor";

        for (auto ch : text)
            press (window, juce::KeyPress ((int) ch, 0, ch));

        press (window, juce::KeyPress (juce::KeyPress::returnKey));

        if (! pumpUntil ([&] { return field.label.getCurrentTextEditor() == nullptr; }, 20000))
            return ::testing::AssertionFailure() << "Return left the text editor open";

        return ::testing::AssertionSuccess();
    }
};

// A number typed beyond a float goes to the end of the row's range it lies beyond (a step table's top, not its
// bottom, which the unit would then get); arithmetic that gives no number (such a number times 0, minus or over
// another) writes nothing and shows the value again, and the message loop comes back (a slider handed NaN posts its
// value again for ever).
TEST_F (TypedNumbersInWindow, ANumberBeyondAFloatGivesAnEndAndNoNumberChangesNothing)
{
    constexpr int output = 3, hpfResonance = 9, eq1Gain = 19, eq2Frequency = 25, hpfResonantEnable = 67;
    const auto nines = juce::String::repeatedString ("9", 41);
    const auto top = [] (int id) { return (float) ParamRanges::getRangeForParam (id).end; };
    const auto bottom = [] (int id) { return (float) ParamRanges::getRangeForParam (id).start; };

    struct Case
    {
        int id;
        juce::String typed;
        float expected;
        bool isNoNumber = false;
    };

    const Case cases[] = {
        { eq1Gain, nines, top (eq1Gain) },
        { eq1Gain, "-" + nines + " dB", bottom (eq1Gain) },
        { eq2Frequency, nines, top (eq2Frequency) },
        { output, nines, top (output) },
        { output, "99999*" + juce::String::repeatedString ("9", 36), top (output) },
        { output, "-" + nines, bottom (output) },
        { hpfResonance, nines + "*0", 40.0f, true },
        { hpfResonance, nines + "-" + nines, 40.0f, true },
        { eq1Gain, nines + "/" + nines, 0.0f, true },
        { output, nines + "*0", 0.0f, true },
    };

    manager.setParamValue (nullptr, hpfResonantEnable, 1.0f);   // the resonance row on show
    auto& e = open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.typed + "\"");
        for (auto [id, v] : { std::pair { eq1Gain, 0.0f }, { eq2Frequency, 1000.0f }, { output, 0.0f }, { hpfResonance, 40.0f } })
            manager.setParamValue (nullptr, id, v);

        pumpPending();
        const auto field = fieldOf (e, c.id);
        const auto shownBefore = field.label.getText();
        recorder.clear();

        {
            const LoopWatchdog watchdog ("typing \"" + c.typed.toStdString() + "\" into the row of id " + std::to_string (c.id));
            ASSERT_TRUE (typeAndReturn (e, field, c.typed));
            pumpUntil ([] { return false; }, 100);
        }

        EXPECT_EQ (manager.getParamValue (c.id), c.expected);

        if (c.isNoNumber)
        {
            EXPECT_TRUE (recorder.valuesWritten (c.id).empty()) << "no number wrote";
            EXPECT_EQ (field.label.getText(), shownBefore);
        }
    }
}

// With the unit connected, 41 nines typed into EQ1 L gain reach the unit's memory as its top step (250), not as its
// bottom (0).
TEST_F (TypedNumbersInWindow, ANumberBeyondAFloatSendsTheUnitTheTopStep)
{
    constexpr int eq1Gain = 19;
    auto unit = std::make_shared<SimulatedUnit> (4321);
    bus.plug (unit);
    setNa (ParamData::connectedDevSn, juce::var ((juce::int64) 4321));
    ASSERT_TRUE (waitForSerials (1));
    instance.timerCallback();
    ASSERT_TRUE (pumpUntil ([&]
    {
        return manager.getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true)
            && instance.hidBridge != nullptr && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
    })) << "the simulated unit should connect";

    auto& e = open();
    pumpPending();

    // the unit's memory A holds the device value when writing it there changes nothing
    const auto top = SolvaneHidCodecs::getLambdaHidFloatToInt (eq1Gain) ((float) ParamRanges::getRangeForParam (eq1Gain).end);
    const auto holds = [&] (int deviceValue)
    {
        const auto held = unit->getSettingsFrame (0);
        auto written = held;
        SolvaneHidCodecs::getLambdaUpdateFrame (eq1Gain) (reinterpret_cast<char*> (written.data()), deviceValue);
        return written == held;
    };
    ASSERT_FALSE (holds (top));

    {
        const LoopWatchdog watchdog ("typing 41 nines into EQ1 L gain");
        ASSERT_TRUE (typeAndReturn (e, fieldOf (e, eq1Gain), juce::String::repeatedString ("9", 41)));
    }

    EXPECT_EQ (manager.getParamValue (eq1Gain), 15.0f);
    EXPECT_TRUE (pumpUntil ([&] { return holds (top); }, 20000)) << "the unit's memory A holds no top step " << top;
}
} // namespace
