/*
 * Implements the analyser knob's interaction on top of juce::Slider. defineSliderParams sets the
 * name, range, default value, fine factor and scale labels spread evenly over the range. The mouse
 * handlers show, hide and edit the value label. The wheel moves the value by at least one
 * interval. Typed text returns through labelTextChanged, which relies on valueChanged setting
 * valueChangedFlag to learn whether setValue changed anything. A change of the fine or Alt
 * modifier re-anchors the drag, so the value does not jump when the speed changes.
 */
#include "SveFftSlider.h"

#include <cmath>

SveFftSlider::SveFftSlider() = default;

SveFftSlider::~SveFftSlider() = default;

void SveFftSlider::defineSliderParams (const juce::String& name, const juce::StringArray& scaleTexts,
                                       const juce::NormalisableRange<double>& range, const float& newDefaultValue,
                                       const float& newFineFactor, const bool& useValueLabel)
{
    nameLabel.setText (name, juce::dontSendNotification);
    showValueLabel = useValueLabel;
    fineFactor = newFineFactor;
    setNormalisableRange (range);
    defaultValue = newDefaultValue;

    const auto start = (float) range.start;
    const auto end = (float) range.end;
    const int n = scaleTexts.size();

    // Labels are spaced evenly from start to end: with a range of 0 to 10 and three texts, the
    // values are 0, 5 and 10.
    for (int i = 0; i < n; ++i)
    {
        auto* label = scaleLabels.add (new SveFftSliderLabel());
        // A lone label stands for the start: there is no spacing to divide by.
        label->value = n > 1 ? (double) (start + (float) i * (end - start) / (float) (n - 1)) : (double) start;
        label->clickable = true;
        label->setText (scaleTexts[i], juce::dontSendNotification);
    }
}

void SveFftSlider::mouseEnter (const juce::MouseEvent&)
{
    if (showValueLabel)
        valueLabel.setVisible (true);
}

void SveFftSlider::mouseExit (const juce::MouseEvent&)
{
    // Leaving the knob ends any drag in progress.
    dragStarted = false;

    if (showValueLabel)
        valueLabel.setVisible (false);
}

void SveFftSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! showValueLabel)
        return;

    // The editor opens inside the label, so the label is made visible first.
    if (! valueLabel.isVisible())
        valueLabel.setVisible (true);

    valueLabel.showEditor();

    if (auto* editor = valueLabel.getCurrentTextEditor())
        editor->setJustification (juce::Justification::centred);
}

void SveFftSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel event with the same time stamp as the last one handled is skipped, so the same event
    // is never applied twice.
    if (e.eventTime == lastWheelTime)
        return;

    lastWheelTime = e.eventTime;

    // The wheel is ignored while a mouse button is held, so it cannot fight a drag.
    if (e.mods.isAnyMouseButtonDown())
        return;

    const auto value = (float) getValue();
    // The larger axis wins, with horizontal motion inverted: deltaX 0.2 and deltaY 0.05 give an
    // amount of -0.2.
    float amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (wheel.isReversed)
        amount = -amount;

    // Each unit of wheel delta moves 15% of the slider's length, kept within the ends: at
    // proportion 0.5, an amount of 0.1 gives 0.515.
    const float proportion = juce::jlimit (0.0f, 1.0f, (float) valueToProportionOfLength (value) + 0.15f * amount);
    double delta = proportionOfLengthToValue (proportion) - value;

    // The modifier set must match exactly, so Shift together with Ctrl does not count as fine.
    if (keyModifiers (e.mods) == fineModifier)
        delta *= fineFactor;

    // At an end of the range the limited proportion gives no change, so nothing is set.
    if (delta == 0.0)
        return;

    // At least one step per wheel event, whatever the wheel's resolution.
    const double step = std::max (std::abs (delta), getInterval());
    // A delta of 0.003 with an interval of 0.01 becomes a step of 0.01 in the same direction.
    const double target = value + (delta > 0.0 ? step : -step);
    setValue (snapValue (target, juce::Slider::notDragging), juce::sendNotification);
}

void SveFftSlider::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    const bool fine = keyModifiers (mods) == fineModifier;

    if (fine != fineActive)
    {
        // The anchor is taken before the flag changes, so the new speed starts from where the
        // pointer and value are now.
        reanchor();
        fineActive = fine;
    }

    const bool alt = mods.isAltDown();

    if (alt != alternateActive)
    {
        reanchor();
        alternateActive = alt;
    }
}

void SveFftSlider::valueChanged()
{
    // labelTextChanged clears this flag before calling setValue and reads it afterwards.
    valueChangedFlag = true;

    if (showValueLabel)
        valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void SveFftSlider::labelTextChanged (juce::Label* label)
{
    const auto text = label->getText();
    valueChangedFlag = false;

    // Without valueFromTextFunction, the text's number is used, rounded through float.
    const double v = valueFromTextFunction != nullptr ? valueFromTextFunction (text)
                                                      : (double) (float) text.getDoubleValue();

    // Text read as no number ("nan") changes nothing: a slider handed NaN posts it again for ever.
    if (std::isnan (v))
    {
        valueChanged();
        return;
    }

    // juce::Slider calls valueChanged() at once when the value actually changes; only the
    // listeners are notified later.
    setValue (v, juce::sendNotificationAsync);

    // Nothing changed: show the formatted value in place of what was typed.
    if (! valueChangedFlag)
        valueChanged();
}

void SveFftSlider::editorHidden (juce::Label*, juce::TextEditor&)
{
    // If the editor closes while the pointer is still over the knob, the label stays visible until
    // mouseExit.
    if (showValueLabel && ! isMouseOver())
        valueLabel.setVisible (false);
}

int SveFftSlider::keyModifiers (const juce::ModifierKeys& mods) noexcept
{
    // Mouse buttons are removed so that a held button does not break equality with resetModifier
    // or fineModifier.
    return mods.withoutMouseButtons().getRawFlags();
}

void SveFftSlider::reanchor() noexcept
{
    // Uses the last recorded pointer Y together with the current value.
    anchorY = currentY;
    anchorValue = (float) getValue();
}
