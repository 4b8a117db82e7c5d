#pragma once

#include <analyser/KRT_FFT_RotarySlider.h>

#include <support/MessageFixture.h>
#include <support/SyntheticMouse.h>

#include <vector>

namespace solvanor::test
{
/** One analyser knob in a parent, laid out at the design size (75 px at 180, 50), that logs every
    change notification it sends (onValueChange), with whether it arrived inside the gesture. */
class KnobFixture : public MessageFixture
{
protected:
    void make (const juce::String& name, const juce::StringArray& scaleTexts, juce::NormalisableRange<double> range,
               float defaultValue, bool showValueLabel, float fineFactor = 0.1f)
    {
        knob.defineSliderParams (name, scaleTexts, range, defaultValue, fineFactor, showValueLabel);
        knob.onValueChange = [this] { notified.push_back (knob.getValue()); };
        parent.setSize (800, 300);
        knob.addSliderToParent (&parent);
        knob.setSliderBounds (180, 50, 75, 75);
        parent.setVisible (true);
    }

    /** ZOOM's range and scale: -120 to -30 dB in steps of 0.1, four labels. */
    void makeZoomLike (bool showValueLabel = true)
    {
        make ("ZOOM", { "120dB", "90dB", "60dB", "30dB" }, { -120.0, -30.0, 0.1 }, -90.0f, showValueLabel);
    }

    /** RESOLUTION's range and scale: 6 to 12 in whole steps, seven labels. */
    void makeResolutionLike()
    {
        make ("RESOLUTION", { "min", "", "", "", "", "", "max" }, { 6.0, 12.0, 1.0 }, 10.0f, false);
    }

    /** Sets the value without telling anyone and forgets what was logged. */
    void startAt (double v)
    {
        knob.setValue (v, juce::dontSendNotification);
        notified.clear();
    }

    /** Where a scale dot's centre lies, in the knob's coordinates. */
    juce::Point<float> scaleDotCentre (int index) const
    {
        return knob.getKnobLookAndFeel().getScaleHitAreas()[(size_t) index].getBounds().getCentre();
    }

    juce::Component parent;
    KRT_FFT_RotarySlider knob;
    SyntheticMouse mouse { knob };
    std::vector<double> notified;

    static inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
    static inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    static inline const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
};

/** Double-clicks the knob, types the text into its value label's editor and presses Return, as a
    user does; returns once the editor has closed. */
inline ::testing::AssertionResult typeIntoKnob (KRT_FFT_RotarySlider& knob, const juce::String& text)
{
    SyntheticMouse mouse (knob);
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    mouse.enter (centre);
    mouse.doubleClick (centre);

    auto* editor = knob.getValueLabel().getCurrentTextEditor();

    if (editor == nullptr)
        return ::testing::AssertionFailure() << "no editor opened";

    editor->selectAll();

    for (auto c : text)
        pressKey (*editor, juce::KeyPress ((int) c, {}, c));

    pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));

    if (! pumpUntil ([&] { return ! knob.getValueLabel().isBeingEdited(); }))
        return ::testing::AssertionFailure() << "the editor stayed open";

    return ::testing::AssertionSuccess();
}
} // namespace solvanor::test
