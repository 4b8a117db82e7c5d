#pragma once

#include "SveFftSliderDescLabel.h"
#include "SveFftSliderLabel.h"
#include "lookandfeel/TypedValueLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the analyser's knobs: a juce::Slider with a name label, clickable scale labels, an
    optional value label that shows the value while the pointer is over the knob and takes typed
    values, a wheel that moves at least one step, and a reset and a fine modifier.

    The labels are the knob's; its parent only shows them. Value changes reach the owner through
    the stock juce::Slider notifications (onValueChange, Slider::Listener); no drag-start or
    drag-end notification is ever sent. Message thread only. */
class SveFftSlider : public juce::Slider,
                     public juce::Label::Listener
{
public:
    SveFftSlider();
    ~SveFftSlider() override;

    /** Name, scale texts (spread evenly over the range, first at its start, last at its end),
        range, value restored by a reset click, factor of drag and wheel steps while the fine
        modifier is held, and whether the value label is used at all. Call once after
        construction. */
    void defineSliderParams (const juce::String& name, const juce::StringArray& scaleTexts,
                             const juce::NormalisableRange<double>& range, const float& defaultValue,
                             const float& fineFactor, const bool& showValueLabel);

    virtual void setLabel (const juce::String&) {}

    /** Places the knob, its labels and its value label in the parent's coordinates. */
    virtual void setSliderBounds (const int& x, const int& y, const int& width, const int& height) = 0;

    /** Applies the transform to the knob and to each of its labels. */
    virtual void setSliderAffineTransform (const juce::AffineTransform&) = 0;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    /** Rewrites the value label from the current value. */
    void valueChanged() override;

    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    //==============================================================================
    const juce::Label& getValueLabel() const noexcept { return valueLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    int getNumScaleLabels() const noexcept { return scaleLabels.size(); }
    SveFftSliderLabel* getScaleLabel (int index) const noexcept { return scaleLabels[index]; }
    float getDefaultValue() const noexcept { return defaultValue; }
    bool usesValueLabel() const noexcept { return showValueLabel; }

    /** The exact modifier sets (without mouse buttons) that turn a press into a reset and that
        slow dragging and the wheel. Alt and Shift in every plug-in format; owners may replace them. */
    int resetModifier = juce::ModifierKeys::altModifier;
    int fineModifier = juce::ModifierKeys::shiftModifier;

protected:
    /** The event's modifier flags without the mouse buttons, for comparing with the two sets. */
    static int keyModifiers (const juce::ModifierKeys& mods) noexcept;

    /** Starts a new drag segment where the pointer and the value are now, so a change of speed
        in mid-drag does not jump. */
    void reanchor() noexcept;

    TypedValueLabel valueLabel;
    bool showValueLabel = true;
    SveFftSliderDescLabel nameLabel;
    juce::OwnedArray<SveFftSliderLabel> scaleLabels;
    juce::Colour scaleLabelColour { 0xffb3b6bd };
    juce::Time lastWheelTime { 0 };
    juce::Colour valueTextColour { 0xff181419 };
    float anchorValue = 0.0f;
    float anchorY = 0.0f;
    float currentY = 0.0f;
    float defaultValue = 0.0f;
    float fineFactor = 1.0f;
    bool fineActive = false;
    bool alternateActive = false;
    bool ignoreDrag = false;
    bool dragStarted = false;
    bool valueChangedFlag = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSlider)
};
