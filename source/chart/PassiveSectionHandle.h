#pragma once

#include "chart/PultecHandle.h"

/** The handle family of the passive section's four curves (low boost, low cut, high boost, high
    cut) of one channel: a diamond in the passive colour, centred on its curve's anchor point.

    A drag publishes [section, frequency, knob] (the high boost adds its bandwidth) under "HANDLE
    XYQ DRAG" for the curve node to write: the vertical position is a level in dB, kept to the
    kind's limits and turned into a knob position by the kind's inversion; the knob travels
    unclamped and the drag end snaps it into the knob's table. The high-boost wheel steps the
    bandwidth, one gesture per event. The four handles of a channel share its bypass, which a
    double-click away from the value rows toggles; the low boost and low cut share the low
    frequency.

    Message thread only.
*/
class PassiveSectionHandle : public PultecHandle
{
public:
    enum class Kind
    {
        lowBoost,
        lowCut,
        highBoost,
        highCut
    };

    PassiveSectionHandle (ChartPanel* panel,
                          SolvaneParamsManager& manager,
                          TdMouseWheelWaitableEvent* panelWheelBracket,
                          Kind kind,
                          int channel,
                          juce::Colour colour,
                          juce::Point<float>& anchor);

    ~PassiveSectionHandle() override;

    void updateListeners (bool attach) override;

    void setHandleFreq (float const& hertz) override;
    void setHandleCurv (float const& bandwidth) override;
    void recallPositionForAllParams (float const& hertz, float const& knob, float const& bandwidth) override;

    void onDragEndCallback() override;
    void setDefaultSize (float width, float height) override;

    void performDragStart (juce::MouseEvent const& e) override;
    void performDragging (juce::Point<float> const& position, juce::MouseEvent const& e) override;
    void wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel) override;
    void updateHandlePosition() override;

    /** The knob position for a level in dB already kept to the gain limits. */
    float knobForLevel (float levelDb) const;

    static ParamData::FilterHandleId sectionOf (Kind kind, int channel) noexcept;

    const Kind kind;

protected:
    void timerCallback() override;

private:
    void publishDragRecord();

    juce::Point<float>& anchor;
    const juce::NormalisableRange<double> frequencyRange, gainRange, curvatureRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassiveSectionHandle)
};
