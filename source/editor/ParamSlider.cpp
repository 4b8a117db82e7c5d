/*
 * Binds a slider to one parameter and draws its value as an editable label laid over the whole
 * slider. Parameter changes come back through paramValueChanged: the value itself, the section's
 * bypass and, for bandwidths, the auto-Q switch. User edits take two routes. Drags, wheel turns
 * and reset clicks go through TdSlider and the onDragStart, onValueChange and onDragEnd hooks.
 * Typed text goes through labelTextChanged, which wraps the bypass and auto-Q changes around the
 * value's own gesture. Any hand edit of a bandwidth under auto-Q switches auto-Q off inside the
 * same edit.
 */
#include "ParamSlider.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/IsFormattedToNumber.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float labelFontHeight = 17.5f;

bool isBandBandwidth (int id)
{
    // A parameter counts as a band bandwidth exactly when it has an auto-Q partner.
    return ParamIds::autoQOfBandwidth (id) >= 0;
}

// The high boost's knob runs the other way: its top is the broadest setting.
bool isHighBoostBandwidth (int id) { return ParamIds::leftOf (id) == ParamIds::pulHiBoostBandwidthL; }

bool readsOn (const TdParamsManager& manager, int id)
{
    // An id outside the parameter list, negative ones included, reads as off instead of being
    // looked up.
    if (! juce::isPositiveAndBelow (id, manager.getNumParams()))
        return false;
    // Rounded to the nearest integer, so 0.3 reads as off and 0.7 as on.
    return std::nearbyint (manager.getParamValue (id)) != 0.0f;
}
} // namespace

//==============================================================================
void ParamSlider::PrmSliderLabel::paint (juce::Graphics& g)
{
    // While editing, the text editor shows the text itself; painting it here as well would draw it
    // twice.
    if (isBeingEdited())
        return;

    const auto font = Sve_GUI::td_latoFont().withHeight (labelFontHeight);
    g.setFont (font);
    g.setColour (findColour (juce::Label::textColourId).withAlpha (getTextAlpha()));

    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    // As many lines as fit the height: an area 40 pixels tall with the 17.5-pixel font allows 2.
    g.drawFittedText (getText(), area, getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      getMinimumHorizontalScale());
}

//==============================================================================
ParamSlider::ParamSlider (SolvaneParamsManager& manager, int id, juce::Colour sectionColour)
    : paramsManager (manager),
      parameterId (id),
      section (getParamHandleId (id)),
      bypassId (ParamData::getBypassParamForFilter (section)),
      autoQId (ParamIds::autoQOfBandwidth (id)),
      colour (sectionColour)
{
    // With the last two arguments, holding Shift during a drag swaps between the normal and
    // velocity drag modes.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);

    floatToText = SolvaneParamsManager::getFloatToTextFunction (parameterId);
    // The slider's own text uses the same formatter as the label, so both show a value the same
    // way.
    textFromValueFunction = [this] (double v) { return textOf (v); };
    valueRange = SolvaneParamsManager::getRangeForParam (parameterId);

    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    // A drag of 250 pixels covers the whole range.
    setMouseDragSensitivity (250);

    valueLabel.setColour (juce::Label::textWhenEditingColourId, colour);

    setNormalisableRange (valueRange);
    setTextValueSuffix (SolvaneParamsManager::getParamSuffix (parameterId));

    valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (labelFontHeight));
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    // Editing opens on a double click only, so single clicks and drags still move the value;
    // losing focus keeps the typed text instead of discarding it.
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);
    // The label covers the slider, so its mouse events and those of its children are passed here
    // too; without this the value could not be dragged.
    valueLabel.addMouseListener (this, true);
    valueLabel.onEditorShow = [this]
    {
        if (auto* editor = valueLabel.getCurrentTextEditor())
            editor->setJustification (juce::Justification::centred);
    };

    addListener (this);
    addAndMakeVisible (valueLabel);

    // The bypass and auto-Q values only change the label's colour and opacity (updateLook).
    paramsManager.addParamListener (this, bypassId, TdParamsManager::callBackNow);
    paramsManager.addParamListener (this, parameterId, TdParamsManager::callBackNow);
    if (autoQId != -1)
        paramsManager.addParamListener (this, autoQId, TdParamsManager::callBackNow);

    // A slider drag opens a parameter gesture, so the host and the history see the drag as one
    // edit.
    onDragStart = [this] { paramsManager.beginParamGesture (this, parameterId); };
    onValueChange = [this]
    {
        // a wheel turn or a reset click that changes the bandwidth takes it from auto-Q, as a drag does
        if (handTakesValue && (float) getValue() != paramsManager.getParamValue (parameterId))
            leaveAutoQ();

        // During a drag this write falls inside the gesture that onDragStart opened.
        paramsManager.setParamValue (this, parameterId, (float) getValue());
    };
    onDragEnd = [this] { paramsManager.endParamGesture (this, parameterId); };
}

ParamSlider::~ParamSlider()
{
    // A host may close the editor in the middle of a drag: its gesture ends here, while this slider is whole.
    removeListener (this);
    endDragAndUnhook();
    valueLabel.setLookAndFeel (nullptr);
    paramsManager.removeParamListener (this, bypassId);
    paramsManager.removeParamListener (this, parameterId);
    if (autoQId != -1)
        paramsManager.removeParamListener (this, autoQId);
}

juce::String ParamSlider::textOf (double value) const
{
    // Without a formatter the raw float is printed.
    return floatToText != nullptr ? floatToText ((float) value) : juce::String ((float) value);
}

void ParamSlider::setValueFromLabel (float v)
{
    // Set silently, then the three hooks are called by hand, so a typed value reaches the
    // parameter as one begin, change, end gesture. handTakesValue is false here, so onValueChange
    // does not leave auto-Q; labelTextChanged does that itself.
    setValue (v, juce::dontSendNotification);
    valueLabel.setText (textOf (v), juce::dontSendNotification);
    valueLabel.repaint();

    if (onDragStart != nullptr)
        onDragStart();
    if (onValueChange != nullptr)
        onValueChange();
    if (onDragEnd != nullptr)
        onDragEnd();
}

void ParamSlider::mouseEnter (const juce::MouseEvent& e)
{
    TdSlider::mouseEnter (e);
    hovered = true;
    // The value text is fully opaque under the pointer and at 0.7 otherwise.
    valueLabel.hoverAlpha = 1.0f;
    repaint();
}

void ParamSlider::mouseExit (const juce::MouseEvent& e)
{
    TdSlider::mouseExit (e);
    hovered = false;
    valueLabel.hoverAlpha = 0.7f;
    repaint();
}

void ParamSlider::mouseDown (const juce::MouseEvent& e)
{
    // A press in the value's open text field belongs to the field (the caret): it takes no hold of the value, so no
    // drag begins that the field's closing could leave without its release.
    pressInTextField = valueLabel.isBeingEdited();

    if (! pressInTextField)
    {
        // The flag is set only for as long as the base handles this press and is restored on
        // return. A press with the reset modifier that moves the value therefore leaves auto-Q
        // through onValueChange.
        const juce::ScopedValueSetter<bool> reset (handTakesValue, (e.mods.getRawFlags() & getResetModifierMask()) != 0);
        TdSlider::mouseDown (e);
    }
}

void ParamSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const juce::ScopedValueSetter<bool> turning (handTakesValue, true);
    TdSlider::mouseWheelMove (e, wheel);
}

void ParamSlider::mouseUp (const juce::MouseEvent& e)
{
    // Clears the flag for the next press and skips the base's release when the press went to the
    // text field, matching a press the base never saw.
    if (! std::exchange (pressInTextField, false))
        TdSlider::mouseUp (e);
}

void ParamSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (pressInTextField)
        return;

    // Runs on every drag step; after the first step it returns at once because autoQOn is already
    // false.
    leaveAutoQ();
    juce::Slider::mouseDrag (e);
}

void ParamSlider::leaveAutoQ()
{
    // Taking hold of a bandwidth under auto-Q (a drag, a wheel turn, a reset click) hands it back to the user:
    // a gesture of its own, inside the gesture on the bandwidth, so the two make one edit.
    if (! autoQOn)
        return;

    autoQOn = false;
    if (autoQId != -1)
        paramsManager.setParamValueInGesture (autoQId, 0.0f, this);
    // The label returns to full opacity, leaving the dimmed auto-Q look.
    valueLabel.autoQAlpha = 1.0f;
}

void ParamSlider::paint (juce::Graphics& g)
{
    if (hovered)
    {
        g.setColour (GuiColours::mouseOverColour);
        // Only the hover background is drawn here; the label child draws the value on top.
        g.fillPath (hoverPath);
    }
}

void ParamSlider::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // A zero-sized slider keeps its old label and hover path.
    if (w <= 0 || h <= 0)
        return;

    valueLabel.setBounds (0, 0, w, h);
    valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (labelFontHeight));
    // The label gets its font and text again, so the shown value matches the slider after any size
    // change.
    valueLabel.setText (textOf (getValue()), juce::dontSendNotification);
    valueLabel.repaint();

    hoverPath.clear();
    hoverPath.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 3.75f);
    repaint();
}

void ParamSlider::paramValueChanged (int id, float value)
{
    if (id == parameterId)
    {
        // Set silently, so a value coming from the parameter is not written back through
        // onValueChange.
        setValue (value, juce::dontSendNotification);
        valueLabel.setText (textOf (value), juce::dontSendNotification);
        valueLabel.repaint();
    }
    else if (id == bypassId || (autoQId != -1 && id == autoQId))
    {
        // Both flags are read again from the manager, whichever of the two changed, so the look
        // follows the latest pair.
        bypassed = readsOn (paramsManager, bypassId);
        autoQOn = autoQId != -1 && readsOn (paramsManager, autoQId);
        updateLook();
        repaint();
    }
}

void ParamSlider::updateLook()
{
    // Auto-Q dims the value to half opacity; bypass swaps the section colour for the neutral label
    // colour.
    valueLabel.autoQAlpha = autoQOn ? 0.5f : 1.0f;
    valueLabel.setColour (juce::Label::textColourId, bypassed ? GuiColours::labelColour : colour);
}

void ParamSlider::sliderValueChanged (juce::Slider*)
{
    // The label follows every slider move, including the ones a drag makes.
    valueLabel.setText (textOf (getValue()), juce::dontSendNotification);
    valueLabel.repaint();
}

void ParamSlider::labelTextChanged (juce::Label*)
{
    auto text = valueLabel.getText().trim();

    // For bandwidths, "wide" or "broad" picks the broadest end and "sharp" the narrowest. The high
    // boost runs the other way, so its broadest end is the maximum.
    if (isBandBandwidth (parameterId) || isHighBoostBandwidth (parameterId))
    {
        text = text.toLowerCase();
        const bool reversed = isHighBoostBandwidth (parameterId);

        if (text == "wide" || text == "broad")
            setValueFromLabel ((float) (reversed ? getMaximum() : getMinimum()));
        else if (text == "sharp")
            setValueFromLabel ((float) (reversed ? getMinimum() : getMaximum()));
    }

    // After a word has been applied, getValue already holds the new value and the word is not a
    // number, so the comparison below finds no change and only rewrites the label.
    const auto current = (float) getValue();
    auto newValue = current;

    if (isFormattedToNumber (text, getTextValueSuffix()))
        newValue = (float) valueRange.snapToLegalValue ((double) (float) text.getDoubleValue());

    if (newValue != current)
    {
        // Typing a value means the user wants to hear it: the section is engaged and a bandwidth
        // leaves auto-Q. Their gestures hold the value's, so the host and the history take one edit.
        const auto engage = bypassed;
        const auto leavesAutoQ = autoQOn && autoQId != -1;
        // Gestures open in the order bypass, auto-Q, then the value's own inside
        // setValueFromLabel, and close in reverse order, so they nest.
        if (engage)
            paramsManager.beginParamGesture (this, bypassId);
        if (leavesAutoQ)
            paramsManager.beginParamGesture (this, autoQId);

        // the typed value leaves auto-Q here, inside the gesture begun above
        const auto wasAutoQ = std::exchange (autoQOn, false);
        setValueFromLabel (newValue);

        if (engage)
        {
            bypassed = false;
            // Writing 0 to the bypass engages the section; the local flag and the label colour are
            // updated here as well.
            paramsManager.setParamValue (this, bypassId, 0.0f);
            valueLabel.setColour (juce::Label::textColourId, colour);
        }

        if (wasAutoQ)
        {
            if (leavesAutoQ)
                paramsManager.setParamValue (this, autoQId, 0.0f);
            valueLabel.autoQAlpha = 1.0f;
        }

        if (leavesAutoQ)
            paramsManager.endParamGesture (this, autoQId);
        if (engage)
            paramsManager.endParamGesture (this, bypassId);

        repaint();
    }
    else
    {
        // Unchanged or unreadable text is replaced by the current value's formatted text, so "abc"
        // turns back into the value.
        valueLabel.setText (textOf (newValue), juce::dontSendNotification);
        valueLabel.repaint();
    }
}
