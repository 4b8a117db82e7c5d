#pragma once

#include "IOMeter.h"
#include "IOMeterPeak.h"
#include "IOMeterRuller.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A level-meter column beside the chart: a left and a right level bar, each with its peak-hold diode, the dB
    scale beside them, the channel letters above and the column's name ("INPUT" or "OUTPUT") and meter type
    ("PEAK" or "RMS") below. The input column has its scale on the left, the output column on the right.

    It listens to nothing: its owner switches the scale with setPeakRms and hands it the unit's levels, each as
    the value of one element (toElementValue gives it) with setElementValue, which repaints that element alone.

    Message thread only. */
class IOMeterPanel : public juce::Component
{
public:
    explicit IOMeterPanel (bool isOutput);
    ~IOMeterPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** 0 PEAK: +3 dB down to -15 dB; anything else RMS: 0 dB down to -27 dB; rulers every 3 dB. The same type
        again does nothing. */
    void setPeakRms (int type);

    /** The four elements that show a level. */
    enum class Element
    {
        leftBar,
        rightBar,
        leftPeakHold,
        rightPeakHold
    };

    /** The value an element shows for a level in dB: the level below the top of the scale, limited to
        -range .. 0. */
    float toElementValue (float levelDb) const noexcept;

    /** Sets one element's value (see toElementValue) and repaints that element alone. */
    void setElementValue (Element element, float value);

    IOMeterPeak& getElement (Element element) noexcept;

    int getMeterType() const noexcept { return meterType; }
    float getTopDb() const noexcept { return topDb; }
    float getRangeDb() const noexcept { return rangeDb; }
    bool isOutputPanel() const noexcept { return isOutput; }

    IOMeterRuller& getRuller() noexcept { return ruler; }
    juce::Label& getChannelLabelL() noexcept { return channelLabelL; }
    juce::Label& getChannelLabelR() noexcept { return channelLabelR; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getTypeLabel() noexcept { return typeLabel; }

private:
    const bool isOutput;
    juce::Label channelLabelL, channelLabelR, nameLabel, typeLabel;
    int meterType = 0;
    float topDb = 3.0f;
    float rangeDb = 18.0f;
    IOMeterRuller ruler { 3, -15, 3 };
    IOMeterPeak peakL { IOMeterPeak::left };
    IOMeterPeak peakR { IOMeterPeak::right };
    IOMeter meterL { IOMeterPeak::left };
    IOMeter meterR { IOMeterPeak::right };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeterPanel)
};
