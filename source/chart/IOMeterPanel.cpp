/*
 * Lays out one meter column: the scale on one side, two bars, each with a peak-hold diode stacked
 * over it in the same bounds, and labels above and below. setPeakRms switches the scale between
 * peak and RMS. It pushes the new range to the ruler and to all four elements, then lays out again
 * so the type label follows. The owner converts each dB level with toElementValue and hands it to
 * one element through setElementValue.
 */
#include "IOMeterPanel.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/Sve_GUI.h"

namespace
{
constexpr int rulerHeight = 356;
constexpr int rulerTop = 13;
constexpr int meterTop = 22;
constexpr int meterWidth = 22;
constexpr int meterHeight = 338;
// The right bar starts pairOffset (22 wide plus a 3 gap) after the left, so the pair spans 47 of
// the 47.5 pixels.
constexpr float metersWidth = 47.5f; // both bars and the gap between them
constexpr float pairOffset = 25.0f;
} // namespace

IOMeterPanel::IOMeterPanel (bool output) : isOutput (output)
{
    for (auto* label : { &channelLabelL, &channelLabelR, &nameLabel, &typeLabel })
        label->setColour (juce::Label::textColourId, GuiColours::monitoRullerColour);

    addAndMakeVisible (ruler);

    for (auto* label : { &channelLabelL, &channelLabelR, &nameLabel, &typeLabel })
        addAndMakeVisible (label);

    // the peak-hold diodes lie over their bars
    for (juce::Component* c : { (juce::Component*) &meterL, (juce::Component*) &meterR, (juce::Component*) &peakL,
                                (juce::Component*) &peakR })
        addAndMakeVisible (c);

    setOpaque (true);
}

IOMeterPanel::~IOMeterPanel() = default;

void IOMeterPanel::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
}

void IOMeterPanel::resized()
{
    const auto w = (float) getWidth();
    // A panel 100 wide gives a ruler 48 wide, leaving the meters and a 2-pixel margin on each
    // side.
    const auto rulerWidth = (int) (w - metersWidth - 4.0f);

    // the same bounds would not lay the ruler out again, and its labels may have to change
    if (ruler.getWidth() == rulerWidth && ruler.getHeight() == rulerHeight)
        ruler.resized();

    // The input ruler sits 2 pixels from the left edge; the output ruler sits 2 pixels from the
    // right edge.
    ruler.setBounds (isOutput ? getWidth() - rulerWidth - 2 : 2, rulerTop, rulerWidth, rulerHeight);

    // The meters take the side opposite the ruler.
    const auto meterX = isOutput ? 2 : (int) (w - metersWidth - 2.0f);
    const auto meterRX = (int) ((float) meterX + pairOffset);
    meterL.setBounds (meterX, meterTop, meterWidth, meterHeight);
    peakL.setBounds (meterX, meterTop, meterWidth, meterHeight);
    meterR.setBounds (meterRX, meterTop, meterWidth, meterHeight);
    peakR.setBounds (meterRX, meterTop, meterWidth, meterHeight);

    const auto letterFont = Sve_GUI::td_latoFont().withHeight (13.75f);
    channelLabelL.setBounds (meterX, 2, meterWidth, 20);
    channelLabelL.setFont (letterFont);
    channelLabelL.setJustificationType (juce::Justification::centred);
    channelLabelL.setText ("L", juce::dontSendNotification);
    channelLabelR.setBounds (meterRX, 2, meterWidth, 20);
    channelLabelR.setFont (letterFont);
    channelLabelR.setJustificationType (juce::Justification::centred);
    channelLabelR.setText ("R", juce::dontSendNotification);

    nameLabel.setBounds (meterX - 4, 362, 55, 18);
    nameLabel.setFont (Sve_GUI::td_latoFont().withHeight (10.0f));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setText (isOutput ? "OUTPUT" : "INPUT", juce::dontSendNotification);

    typeLabel.setBounds (meterX - 4, 376, 55, 18);
    typeLabel.setFont (Sve_GUI::td_latoFont().withHeight (13.75f));
    typeLabel.setJustificationType (juce::Justification::centredTop);
    // The type text is set here, which is why setPeakRms lays out again after a change.
    typeLabel.setText (meterType == 0 ? "PEAK" : "RMS", juce::dontSendNotification);
}

void IOMeterPanel::setPeakRms (int type)
{
    if (type == meterType)
        return;

    meterType = type;
    const auto peak = type == 0;
    // Peak spans +3 down to -15 (18 dB); RMS spans 0 down to -27 (27 dB), which matches the ruler
    // scales below.
    topDb = peak ? 3.0f : 0.0f;
    rangeDb = peak ? 18.0f : 27.0f;

    // With a 3 dB step, peak shows 7 labels (+3 to -15) and RMS shows 10 (0 to -27).
    ruler.setScale ((int) topDb, peak ? -15 : -27, 3);
    // The labels are rebuilt here even while the panel has no size, because setScale alone does
    // not rebuild them.
    ruler.resized();

    for (auto* element : { &meterL, &meterR })
        element->setRangeDb (rangeDb);

    for (auto* element : { &peakL, &peakR })
        element->setRangeDb (rangeDb);

    // A zero-sized panel is not laid out; its first real resize will do it.
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

float IOMeterPanel::toElementValue (float levelDb) const noexcept
{
    // On the peak scale, -6 dB gives -9, +5 dB gives 2 limited to 0, and -30 dB gives -21 limited
    // to -18.
    return juce::jlimit (-rangeDb, 0.0f, levelDb - topDb);
}

IOMeterPeak& IOMeterPanel::getElement (Element element) noexcept
{
    switch (element)
    {
        case Element::leftBar: return meterL;
        case Element::rightBar: return meterR;
        case Element::leftPeakHold: return peakL;
        // rightPeakHold, and any value outside the four names, falls through to peakR.
        case Element::rightPeakHold: break;
    }

    return peakR;
}

void IOMeterPanel::setElementValue (Element element, float value)
{
    getElement (element).setValue (value);
}
