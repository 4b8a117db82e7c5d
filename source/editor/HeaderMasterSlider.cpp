/*
 * Header knob for one parameter, drawn as an arc with a needle, with the value text to its right
 * that can be edited by double-click. Drags and typed values reach the manager inside a gesture
 * through onDragStart, onValueChange and onDragEnd. Values from the manager arrive in
 * paramValueChanged without notification, so they are not sent back. showValue rebuilds the text
 * and the dial whenever the value or the height changes.
 */
#include "editor/HeaderMasterSlider.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/IsFormattedToNumber.h"
#include "lookandfeel/Sve_GUI.h"

#include <cmath>

namespace
{
const juce::Colour idleColour = GuiColours::labelColour.withAlpha ((juce::uint8) 0x99);
constexpr float needleHalfWidth = 0.625f;
// A worked angle: 5 turns the needle 1.335 radians from its upright position.
constexpr double radiansPerDb = 2.670354 / 10.0;
} // namespace

HeaderMasterSlider::HeaderMasterSlider (SolvaneParamsManager& manager, int id)
    : params (manager),
      paramId (id),
      editingTextColour (GuiColours::selectedLabelColour),
      valueRange (SolvaneParamsManager::getRangeForParam (id)),
      valueToText (SolvaneParamsManager::getFloatToTextFunction (id))
{
    // Holding Shift swaps the drag into velocity mode.
    setVelocityModeParameters (1.2, 1, 0.015, true, juce::ModifierKeys::shiftModifier);

    valueLabel.setColour (juce::Label::textColourId, idleColour);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, editingTextColour);
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour());
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colour());
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour());
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour());
    valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.5f));
    valueLabel.setJustificationType (juce::Justification::centred);
    // Editing opens on a double-click only, and the label ignores the mouse, so mouseDoubleClick
    // on the slider opens the editor.
    valueLabel.setEditable (false, true, false);
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.addListener (this);
    valueLabel.onEditorShow = [this]
    {
        if (auto* editor = valueLabel.getCurrentTextEditor())
            editor->setJustification (juce::Justification::centred);
    };

    textFromValueFunction = [this] (double v) { return valueToText ((float) v); };
    setNormalisableRange (valueRange);
    setTextValueSuffix (SolvaneParamsManager::getParamSuffix (id));

    setRepaintsOnMouseActivity (true);
    addListener (this);
    addAndMakeVisible (valueLabel);
    params.addParamListener (this, paramId, TdParamsManager::ListenerInitState (0));

    onDragStart = [this] { params.beginParamGesture (this, paramId); };
    // Runs only for changes made with notification, that is, the user's drags; values set with
    // dontSendNotification don't trigger it.
    onValueChange = [this] { params.setParamValue (this, paramId, (float) getValue()); };
    onDragEnd = [this] { params.endParamGesture (this, paramId); };
}

HeaderMasterSlider::~HeaderMasterSlider()
{
    // A host may close the editor in the middle of a drag: its gesture ends here, while this knob is whole.
    removeListener (this);
    endDragAndUnhook();
    params.removeParamListener (this, paramId);
}

juce::Path HeaderMasterSlider::buildDial (float height, float valueDb)
{
    // With a height of 40: c = 20, the ring radius is 14 and the needle radius is 11.5.
    const float c = height * 0.5f;
    const float r = c * 0.7f;
    const float r2 = r - 2.5f;

    juce::Path ring;
    ring.addCentredArc (c, c, r, r, 0.0f, 3.586128f, 8.980243f, true);
    juce::Path dial;
    juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (dial, ring);

    // The half-angle at which the needle's tip arc is 2 × needleHalfWidth wide at radius r2; with
    // r2 = 11.5 it is about 0.054 radians.
    const auto tip = std::asin (needleHalfWidth / r2);
    juce::Path needle;
    needle.addCentredArc (c, c, r2, r2, 0.0f, juce::MathConstants<float>::twoPi - tip,
                          juce::MathConstants<float>::twoPi + tip, true);
    needle.lineTo (c + needleHalfWidth, c);

    // Starting at a = halfPi, at point (c + halfWidth, c), the points sweep under the centre and
    // round the needle's foot before the closing line to (c - halfWidth, c).
    for (double a = juce::MathConstants<double>::halfPi; a < 4.712389; a += 0.05)
        needle.lineTo (c + needleHalfWidth * (float) std::sin (a), c - needleHalfWidth * (float) std::cos (a));

    needle.lineTo (c - needleHalfWidth, c);
    needle.closeSubPath();
    dial.addPath (needle);

    // A zero value shows only the upright needle, with no swept sector.
    if (juce::approximatelyEqual (valueDb, 0.0f))
        return dial;

    const auto angle = (float) (std::abs (valueDb) * radiansPerDb);
    const bool up = valueDb > 0.0f;
    const float twoPi = juce::MathConstants<float>::twoPi;

    // Positive values turn a second needle clockwise and negative ones counter-clockwise: -5 draws
    // it at twoPi - 1.335.
    dial.addPath (needle, juce::AffineTransform::rotation (up ? angle : twoPi - angle, c, c));

    juce::Path sector;
    // The sector fills from the upright needle to the turned one on the same side: from 0 to angle
    // for positive values, from twoPi - angle to twoPi for negative ones.
    sector.addCentredArc (c, c, r2, r2, 0.0f, up ? 0.0f : twoPi - angle, up ? angle : twoPi, true);
    sector.lineTo (c, c);
    sector.closeSubPath();
    dial.addPath (sector);
    return dial;
}

juce::String HeaderMasterSlider::getTextFromValue (double value)
{
    return valueToText ((float) value);
}

void HeaderMasterSlider::showValue()
{
    valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
    // The dial's size depends on the height, so it is rebuilt here along with the text.
    dialPath = buildDial ((float) getHeight(), (float) getValue());
    repaint();
}

void HeaderMasterSlider::mouseEnter (const juce::MouseEvent& e)
{
    valueLabel.setColour (juce::Label::textColourId, GuiColours::labelColour);
    juce::Slider::mouseEnter (e);
}

void HeaderMasterSlider::mouseExit (const juce::MouseEvent& e)
{
    valueLabel.setColour (juce::Label::textColourId, idleColour);
    juce::Slider::mouseExit (e);
}

void HeaderMasterSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    valueLabel.showEditor();
    juce::Slider::mouseDoubleClick (e);
}

void HeaderMasterSlider::paint (juce::Graphics& g)
{
    // setRepaintsOnMouseActivity makes hover changes repaint, so this colour follows the pointer.
    g.setColour (isMouseOverOrDragging() ? GuiColours::labelColour : idleColour);
    g.fillPath (dialPath);
}

void HeaderMasterSlider::resized()
{
    // The label starts at x 31, leaving the left part of the knob to the dial.
    valueLabel.setBounds (31, 0, getWidth() - 31, getHeight());
    valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.5f));
    showValue();
}

void HeaderMasterSlider::paramValueChanged (int id, float value)
{
    if (id != paramId)
        return;

    // Set without notification, so onValueChange does not write the manager's own value back.
    setValue (value, juce::dontSendNotification);
    showValue();
}

void HeaderMasterSlider::sliderValueChanged (juce::Slider*)
{
    showValue();
}

void HeaderMasterSlider::labelTextChanged (juce::Label*)
{
    auto text = valueLabel.getText().trim();

    // Text that isFormattedToNumber rejects is replaced by the current value's text.
    if (! isFormattedToNumber (text, getTextValueSuffix()))
    {
        valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
        return;
    }

    // The round trip through float compares the typed value at the parameter's precision;
    // snapToLegalValue then clamps it into the range.
    const auto typed = (double) (float) text.getDoubleValue();
    const auto x = valueRange.snapToLegalValue (typed);

    // A value equal to the current one only restores the formatted text and starts no gesture.
    if ((float) x == (float) getValue())
    {
        valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
        return;
    }

    setValue (x, juce::dontSendNotification);
    showValue();

    // One gesture around the one typed value, as the host expects from a user edit.
    if (onDragStart)
        onDragStart();
    if (onValueChange)
        onValueChange();
    if (onDragEnd)
        onDragEnd();
}
