#pragma once

#include "lookandfeel/TypedValueLabel.h"
#include "params/ParamData.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ChartHandle;
class SolvaneParamsManager;

/** One value field of a section's value box: shows one value of the section above its handle.
    A vertical drag or a wheel turn changes the value (Shift: ten times finer, and the pointer is
    hidden and freed while it drags); a double-click opens the text editor, whose look is made here.

    The field takes no clicks itself: the chart surface receives the events and the section handle
    hands them on to the field under the mouse. Drag distances are measured on the chart surface,
    which stays put while the box follows the handle the value moves. Every change is published
    as the handle drag record ("HANDLE XYQ DRAG") with no source, from which the section's curve
    draws and writes its parameters; only the HPF resonance writes its parameter directly.

    A change here is the user's edit of the field's parameter, so it runs inside a host gesture on
    it (no source): a press opens one until its release; a wheel burst has one that the chart
    surface opens at its first event and ends with the burst.

    Message thread only.
*/
class HandleValueTextBox : public TypedValueLabel
{
public:
    HandleValueTextBox (SolvaneParamsManager& manager,
                        int parameterId,
                        ChartHandle& owner,
                        int frequencyId,
                        int gainId,
                        int curvatureId,
                        ParamData::FilterHandleId section);

    ~HandleValueTextBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;

    /** The gesture of a wheel burst on this field, opened and ended by the chart surface. Each
        kind of gesture (press, wheel burst) is open at most once; ending one that is not open does
        nothing.
    */
    void beginWheelGesture();
    void endWheelGesture();

    /** Ends both kinds: for a press or burst whose own end will never come. */
    void endGestures();

    /** Publishes the section's values with v as this field's own and the others as they are now. */
    void updateValueEE (float v);

    /** Brings a pointer hidden by a fine drag back to where the press was and re-anchors the drag
        there at the value reached. True when a pointer was brought back.
    */
    bool restoreMouseIfHidden();

    /** The hover test of the value box: refreshes the held (wheel) value from the parameter. */
    void setHovered (bool isOver);
    bool isHovered() const noexcept { return mouseOver; }

    /** The value the next wheel step starts from. */
    float getHeldValue() const noexcept { return wheelValue; }
    void setHeldValue (float v) noexcept { wheelValue = v; }

    /** True while a wheel step publishes its value (the box then leaves the held value alone). */
    bool isPushingValue() const noexcept { return inWheelStep; }

    void setBypassed (bool b) noexcept { bypassed = b; }
    bool isBypassed() const noexcept { return bypassed; }

    int getParameterId() const noexcept { return parameterId; }
    const juce::NormalisableRange<double>& getRange() const noexcept { return range; }

    /** The text alpha that paint uses now: 0.4 disabled or bypassed, 1 under the mouse, else 0.7. */
    float getTextAlpha() const;

    /** 0 frequency, 1 gain, 2 curvature. */
    const int kind;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    float currentParam (int id) const;
    void reanchorAtCurrentValue();
    void setGestureOpen (bool& open, bool shouldBeOpen);

    /** The chart surface's component: the value box's parent (the curve root, whose space is the
        chart surface's), or null while the box has none.
    */
    juce::Component* surface() const;

    /** e's position on the chart surface; on the field itself when there is none. */
    juce::Point<float> surfacePosition (const juce::MouseEvent& e) const;

    SolvaneParamsManager& manager;
    ChartHandle& owner;
    const int parameterId;
    const int frequencyId, gainId, curvatureId;
    const ParamData::FilterHandleId section;

    juce::NormalisableRange<double> range;
    int fineDragModifiers = juce::ModifierKeys::shiftModifier;
    bool bypassed = false;
    float startProportion = 0.0f;
    float startValue = 0.0f;
    juce::Point<float> anchor;
    juce::Point<float> lastDragPosition;
    bool mouseOver = false;
    float currentValue = 0.0f;
    float wheelValue = 0.0f;
    bool inWheelStep = false;
    juce::int64 lastWheelEventTime = 0;
    bool skipNextDrag = false;
    bool pressGestureOpen = false;
    bool wheelGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleValueTextBox)
};
