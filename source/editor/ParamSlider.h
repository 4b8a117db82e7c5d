#pragma once

#include "TdSlider.h"
#include "lookandfeel/HiddenEditorCloser.h"
#include "lookandfeel/TypedValueLabel.h"
#include "params/TdParamsManager.h"
#include "params/ValueTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SolvaneParamsManager;

/** One control row of a filter box: the parameter's value as text in the section colour, changed
    by dragging vertically (the whole range over 250 px) or by typing after a double-click. Tied to
    its automatable parameter both ways with host gestures; greys its text while the section is
    bypassed and dims a bandwidth while auto-Q drives it. Typing a value engages a bypassed section
    and switches auto-Q off; dragging, wheeling or resetting a bandwidth under auto-Q switches auto-Q
    off, as the chart's bandwidth field does. Those switches
    belong to the user's edit: each is written in a gesture of its own, nested with the value's, so
    that hosts and the undo history take one edit.

    Message thread only. */
class ParamSlider final : public TdSlider,
                          private juce::Slider::Listener,
                          private juce::Label::Listener,
                          private TdParamsManager::AutomatableParamListener
{
public:
    /** The value text; covers the whole slider and fades with hover and auto-Q. */
    class PrmSliderLabel final : public TypedValueLabel
    {
    public:
        PrmSliderLabel() = default;

        float hoverAlpha = 0.7f;
        float autoQAlpha = 0.5f;

        /** The alpha the text is drawn at: hover alpha times auto-Q alpha. */
        float getTextAlpha() const noexcept { return hoverAlpha * autoQAlpha; }

        void paint (juce::Graphics& g) override;
    };

    ParamSlider (SolvaneParamsManager& paramsManager, int parameterId, juce::Colour colour);
    ~ParamSlider() override;

    /** Sets the value and sends it to the parameter inside one gesture of its own. */
    void setValueFromLabel (float v);

    int getParameterId() const noexcept { return parameterId; }
    int getSection() const noexcept { return section; }
    int getBypassId() const noexcept { return bypassId; }
    int getAutoQId() const noexcept { return autoQId; }
    bool isBypassed() const noexcept { return bypassed; }
    bool isAutoQOn() const noexcept { return autoQOn; }
    bool isHovered() const noexcept { return hovered; }
    PrmSliderLabel& getLabel() noexcept { return valueLabel; }

    /** The display text of a value, units included. */
    juce::String textOf (double value) const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void sliderValueChanged (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override;
    void updateLook();
    void leaveAutoQ();

    PrmSliderLabel valueLabel;
    HiddenEditorCloser valueEditorCloser { valueLabel };
    SolvaneParamsManager& paramsManager;
    const int parameterId;
    const int section;
    const int bypassId;
    const int autoQId;
    bool bypassed = true;
    bool autoQOn = false;
    bool hovered = false;
    bool pressInTextField = false;
    bool handTakesValue = false;   // inside a wheel turn or a reset click
    const juce::Colour colour;
    juce::Path hoverPath;
    juce::NormalisableRange<double> valueRange;
    ValueTexts::FloatToTextFunction floatToText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSlider)
};
