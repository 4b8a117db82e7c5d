/*
 * A rotary knob whose name, scale and value labels are siblings in the parent, not children, so
 * addSliderToParent, setSliderBounds and setSliderAffineTransform place, size and transform them
 * alongside the knob. setSliderBounds also re-renders the knob through its look-and-feel, which
 * supplies the scale hit areas that mouseMove tests. A press either resets to the default, jumps
 * to the hovered scale label's value, or anchors a vertical drag. mouseDrag then maps pixels moved
 * from that anchor onto a proportion of the range, and mouseUp clears the press's flags.
 */
#include "KRT_FFT_RotarySlider.h"

#include <lookandfeel/Sve_GUI.h>

#include <cmath>

KRT_FFT_RotarySlider::KRT_FFT_RotarySlider()
{
    setLookAndFeel (&knobLookAndFeel);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The value label below the knob replaces the slider's own text box.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The sweep runs from 1.25π to 2.75π, 270 degrees, and stopAtEnd is true so the knob does not
    // wrap round.
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);

    valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (12.0f));
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xfff5f5dc));
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colour (0xff000000));
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xff000000));
    valueLabel.setColour (juce::Label::textColourId, valueTextColour);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, valueTextColour);
    valueLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xfff5f5dc));
    valueLabel.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff000000));
    valueLabel.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xfff5f5dc));
    valueLabel.setJustificationType (juce::Justification::centredBottom);
    valueLabel.setAlwaysOnTop (true);
    valueLabel.setOpaque (true);
    valueLabel.addListener (this);

    nameLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.0f));
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb3b6bd));
    nameLabel.setJustificationType (juce::Justification::centred);
}

KRT_FFT_RotarySlider::~KRT_FFT_RotarySlider()
{
    valueLabel.removeListener (this);
    // The look-and-feel is a member, so it is detached here before it is destroyed.
    setLookAndFeel (nullptr);
}

void KRT_FFT_RotarySlider::addSliderToParent (juce::Component* parent)
{
    if (parent == nullptr)
        return;

    parent->addAndMakeVisible (nameLabel);

    for (auto* label : scaleLabels)
        parent->addAndMakeVisible (label);

    // The value label is added hidden; mouseDown shows it on the first press.
    parent->addAndMakeVisible (this);

    if (showValueLabel)
        parent->addChildComponent (valueLabel);
}

void KRT_FFT_RotarySlider::setSliderBounds (const int& x, const int& y, const int& width, const int& height)
{
    // The knob is a square with the smaller side, while the labels are laid out from the full
    // width and height. For example, 80 x 100 gives an 80 x 80 knob.
    const int size = juce::jmin (width, height);
    setBounds (x, y, size, size);

    const auto rotary = getRotaryParameters();
    // Rendering repeats on every resize with the new size, interval, label count and angles.
    knobLookAndFeel.renderKnob (size, getInterval(), scaleLabels.size(), rotary.startAngleRadians,
                                rotary.endAngleRadians);

    const float k = knobLookAndFeel.getGeometry().k;

    // Scaled like the labels, so the text's room scales with them: at 50 % JUCE's fixed 5 pixels a side would
    // leave "120dB" half its label and cut it.
    const auto border = SveFftKnobGeometry::labelBorder (k);

    nameLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.0f * k));
    nameLabel.setBorderSize (border);
    nameLabel.setBounds (SveFftKnobGeometry::nameLabelBounds (x, y, width, k, nameLabel.getText().length()));

    const int n = scaleLabels.size();

    for (int i = 0; i < n; ++i)
    {
        auto* label = scaleLabels[i];
        label->setBounds (SveFftKnobGeometry::scaleLabelBounds (x, y, width, k, i, n, rotary.startAngleRadians,
                                                                rotary.endAngleRadians));
        label->setFont (Sve_GUI::td_latoFont().withHeight (11.0f * k));
        label->setBorderSize (border);
        label->setColour (juce::Label::textColourId, scaleLabelColour);
        label->owner = this;
        label->setJustificationType (SveFftKnobGeometry::scaleLabelJustification (i, n));
    }

    if (showValueLabel)
    {
        valueLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.0f * k));
        valueLabel.setBorderSize (border);
        valueLabel.setBounds (SveFftKnobGeometry::valueLabelBounds (x, y, width, height, k));
    }
}

// Since the labels are not children, each needs the same transform or it would stay put while the
// knob scales.
void KRT_FFT_RotarySlider::setSliderAffineTransform (const juce::AffineTransform& transform)
{
    setTransform (transform);
    nameLabel.setTransform (transform);

    for (auto* label : scaleLabels)
        label->setTransform (transform);

    if (showValueLabel)
        valueLabel.setTransform (transform);
}

void KRT_FFT_RotarySlider::mouseMove (const juce::MouseEvent& e)
{
    // Resetting first clears the hover when the pointer leaves every area. The first area
    // containing the point, within 1.0, wins.
    hoveredScaleIndex = -1;
    const auto& areas = knobLookAndFeel.getScaleHitAreas();
    const auto point = e.getPosition().toFloat();

    for (size_t i = 0; i < areas.size(); ++i)
    {
        if (areas[i].contains (point, 1.0f))
        {
            hoveredScaleIndex = (juce::int16) i;
            break;
        }
    }
}

void KRT_FFT_RotarySlider::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    const int mods = keyModifiers (e.mods);

    // ignoreDrag makes every following mouseDrag a no-op until mouseUp. The same applies to the
    // label jump below.
    if (mods == resetModifier)
    {
        ignoreDrag = true;
        setValue (defaultValue, juce::sendNotificationAsync);
    }
    else if (hoveredScaleIndex != -1 && hoveredScaleIndex < scaleLabels.size())
    {
        ignoreDrag = true;
        setValue (scaleLabels[hoveredScaleIndex]->value, juce::sendNotification);
    }
    else
    {
        // Drags are measured from the value and position at the press, so moves do not add up
        // error from event to event.
        anchorY = (float) e.y;
        currentY = anchorY;
        anchorValue = (float) getValue();
    }

    if (showValueLabel && ! valueLabel.isVisible())
        valueLabel.setVisible (true);

    fineActive = mods == fineModifier;
    alternateActive = e.mods.isAltDown();
}

void KRT_FFT_RotarySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (ignoreDrag)
        return;

    dragStarted = true;
    currentY = e.position.y;

    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    // Screen y grows downward, so moving up gives a positive dy and raises the value. From
    // proportion 0.5, 40 pixels up gives 0.5 + 40 × dragProportionPerPixel (times fineFactor when
    // fine), clamped to [0, 1].
    float dy = anchorY - currentY;

    if (keyModifiers (e.mods) == fineModifier)
        dy *= fineFactor;

    const float proportion = juce::jlimit (0.0f, 1.0f, (float) valueToProportionOfLength (anchorValue)
                                                           + dragProportionPerPixel * dy);
    const double v = juce::jlimit (getMinimum(), getMaximum(), proportionOfLengthToValue (proportion));
    // A synchronous notification lets listeners follow the drag as it happens.
    setValue (snapValue (v, juce::Slider::absoluteDrag), juce::sendNotificationSync);
}

void KRT_FFT_RotarySlider::mouseUp (const juce::MouseEvent&)
{
    dragStarted = false;
    ignoreDrag = false;
}

// Only the disc inside the square bounds takes clicks. On an 80 x 80 knob, (5, 5) lies 49.5 from
// the centre, which is not under 40, so it misses.
bool KRT_FFT_RotarySlider::hitTest (int x, int y)
{
    const int w2 = getWidth() / 2;
    const int h2 = getHeight() / 2;
    return std::hypot ((double) (x - w2), (double) (y - h2)) < (double) w2;
}
