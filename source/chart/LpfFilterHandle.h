#pragma once

#include "chart/DigitalFilterHandle.h"

/** The handle of the low-pass section of one channel. A drag moves the frequency and publishes [section, frequency] under "HANDLE XYQ DRAG"; the wheel has no action of its own on the handle.

    The drag start opens the frequency gesture and the drag end closes exactly that one, after
    snapping the frequency into its table; a double-click away from the value fields toggles the
    section's bypass; holding the handle auditions the section.

    Message thread only.
*/
class LpfFilterHandle : public DigitalFilterHandle
{
public:
    LpfFilterHandle (ChartPanel* panel,
                     SolvaneParamsManager& manager,
                     TdMouseWheelWaitableEvent* panelWheelBracket,
                     ParamData::FilterHandleId section,
                     int channel,
                     juce::Colour colour,
                     juce::Point<float>& handlePositionPoint);

    ~LpfFilterHandle() override;

    void updateListeners (bool attach) override;

    void setHandleFreq (float const& hertz) override;
    void setHandleGain (float const&) override {}
    void setHandleCurv (float const&) override {}
    void recallPositionForAllParams (float const& hertz, float const& gain, float const& curvature) override;

    void onDragEndCallback() override;

    void performDragStart (juce::MouseEvent const& e) override;
    void performDragging (juce::Point<float> const& position, juce::MouseEvent const& e) override;
    void performDragEnd (juce::MouseEvent const& e) override;
    void doubleClicked (juce::MouseEvent const& e) override;
    void updateHandlePosition() override;

protected:
    void timerCallback() override;

private:
    void publishDragRecord();

    juce::Point<float>& handlePositionPoint;
    const juce::NormalisableRange<double> frequencyRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LpfFilterHandle)
};
