#pragma once

#include "editor/TdSlider.h"
#include "lookandfeel/HiddenEditorCloser.h"
#include "lookandfeel/TypedValueLabel.h"
#include "params/SolvaneParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The output level knob of one channel ("OUT LEVEL L" or "OUT LEVEL R"): a small drawn dial with
    its value text to the right. Dragged vertically (Shift for velocity-sensitive), turned by the
    wheel, reset to 0 dB with Alt, and typed into after a double-click on the dial.

    Every user change is a host gesture: a drag from start to end, a typed value in one gesture of
    its own. Changes from the host or the unit move the dial and the text and send nothing back.

    Message thread only. */
class HeaderMasterSlider : public TdSlider,
                           private juce::Slider::Listener,
                           private juce::Label::Listener,
                           private TdParamsManager::AutomatableParamListener
{
public:
    HeaderMasterSlider (SolvaneParamsManager& manager, int paramId);
    ~HeaderMasterSlider() override;

    int getParamId() const noexcept { return paramId; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    const juce::Path& getDialPath() const noexcept { return dialPath; }

    /** The dial for a value in dB, in a square of side height at the left of the slider. */
    static juce::Path buildDial (float height, float valueDb);

    /** The parameter's own display text, unit included once (juce::Slider would append the unit
        suffix a second time). */
    juce::String getTextFromValue (double value) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    void showValue();

    TypedValueLabel valueLabel;
    HiddenEditorCloser valueEditorCloser { valueLabel };
    juce::Path dialPath;
    SolvaneParamsManager& params;
    const int paramId;
    const juce::Colour editingTextColour;
    const juce::NormalisableRange<double> valueRange;
    const std::function<juce::String (float)> valueToText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderMasterSlider)
};
