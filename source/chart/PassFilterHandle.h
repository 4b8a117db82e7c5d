#pragma once

#include "chart/DigitalFilterHandle.h"

/** What the high-pass and low-pass handles share: a drag moves the section's frequency alone.

    The drag start opens the frequency gesture and publishes the drag record; every drag move maps
    the pointer's x to a frequency kept to the parameter's range and publishes it; the end routine
    snaps the frequency into its table, publishes once more and closes exactly the gesture its own
    drag start opened. A double-click away from the value fields toggles the section's bypass;
    holding the handle auditions the section. A press on a value field is the field's.

    The sections differ in their record (the high-pass adds a 0.0), in whether a drag holds off the
    frequency that the curve node hands back (the low-pass does, the high-pass does not), and in
    what the wheel does.

    Message thread only.
*/
class PassFilterHandle : public DigitalFilterHandle
{
public:
    /** What tells the two sections apart. Ids are the left channel's; the right's are one more. */
    struct Kind
    {
        int frequencyId, bypassId;
        ParamData::AuditionFilterId audition;
        bool holdsOffCurveNode; // a drag keeps the frequency the curve node hands back from moving it
        bool recordsZeroCurvature; // the record is [section, frequency, 0.0] rather than [section, frequency]
    };

    PassFilterHandle (ChartPanel* panel,
                      SolvaneParamsManager& manager,
                      TdMouseWheelWaitableEvent* panelWheelBracket,
                      ParamData::FilterHandleId section,
                      int channel,
                      juce::Colour colour,
                      juce::Point<float>& handlePositionPoint,
                      const Kind& kind);

    ~PassFilterHandle() override;

    void updateListeners (bool attach) override;

    void setHandleFreq (float const& hertz) override;
    void setHandleGain (float const&) override {}
    void recallPositionForAllParams (float const& hertz, float const& gain, float const& curvature) override;

    void onDragEndCallback() override;

    void performDragStart (juce::MouseEvent const& e) override;
    void performDragging (juce::Point<float> const& position, juce::MouseEvent const& e) override;

    /** Centred on the node's point, the value box always above it. */
    void updateHandlePosition() override;

protected:
    void timerCallback() override;

private:
    void publishDragRecord();

    juce::Point<float>& handlePositionPoint;
    const juce::NormalisableRange<double> frequencyRange;
    const Kind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassFilterHandle)
};
