#pragma once

#include "chart/DigitalFilterHandle.h"

/** The handle of one parametric band (EQ1 .. EQ4) of one channel.

    A drag moves the band's frequency and gain and publishes each step as the drag record
    [section, frequency, gain, bandwidth] under "HANDLE XYQ DRAG"; the band's curve node draws from
    the record and writes the parameters. The drag start opens the frequency and gain gestures and
    the drag end closes exactly those, after snapping the values into their tables. The wheel on
    the handle scales the bandwidth (switching auto-Q off) inside a 1400 ms wheel burst whose end
    snaps and publishes once more; the burst is one gesture on the bandwidth, from its first event
    to that end. A double-click away from the value fields toggles the bypass.

    Message thread only.
*/
class ParametricFilterHandle : public DigitalFilterHandle
{
public:
    ParametricFilterHandle (ChartPanel* panel,
                            SolvaneParamsManager& manager,
                            TdMouseWheelWaitableEvent* panelWheelBracket,
                            ParamData::FilterHandleId section,
                            int channel,
                            juce::Colour colour,
                            juce::Point<float>& handlePositionPoint,
                            ParamData::ParametricEqNo band);

    ~ParametricFilterHandle() override;

    void updateListeners (bool attach) override;

    void setHandleFreq (float const& hertz) override;
    void setHandleCurv (float const& bandwidth) override;
    void recallPositionForAllParams (float const& hertz, float const& decibels, float const& bandwidth) override;

    void onDragEndCallback() override;
    void paramValueChanged (int id, float value) override;

    void performDragStart (juce::MouseEvent const& e) override;
    void performDragging (juce::Point<float> const& position, juce::MouseEvent const& e) override;
    void wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel) override;
    void updateHandlePosition() override;

    /** The audition of the band now: EQ1 and EQ4 audition their shelf when it is switched on. */
    ParamData::AuditionFilterId auditionId() const;

    const ParamData::ParametricEqNo band;
    const int autoQId;
    bool autoQOn = false;
    float wheelBandwidth = 0.0f;

protected:
    void timerCallback() override;

private:
    void publishDragRecord();
    void switchAutoQOff();

    juce::Point<float>& handlePositionPoint;
    const juce::NormalisableRange<double> frequencyRange, gainRange, bandwidthRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParametricFilterHandle)
};
