#pragma once

#include "chart/ChartTextBox.h"
#include "chart/HandleDragMaths.h"
#include "graph/ChartHandle.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

/** Steps the section handles share: listening to the mouse notifications, handing the mouse to
    the value field under it, the bypass double-click, the hold timer start, the wheel on the
    handle, the end of a drag, the frequency drag, the placement and the handle picture.
    Message thread only.
*/
namespace HandleSteps
{
inline bool roundsToNonZero (float v) noexcept { return std::nearbyint (v) != 0.0f; }

/** A NaN on either side counts as a change. */
inline bool differs (float a, float b) noexcept { return ! (a == b); }

/** The left channel's id, or the right one's (one more); -1 stays -1. */
inline int sided (int leftId, int channel) noexcept { return leftId < 0 ? -1 : ParamIds::onChannel (leftId, channel); }

inline juce::NormalisableRange<double> rangeOf (int id)
{
    return id >= 0 ? SolvaneParamsManager::getRangeForParam (id) : juce::NormalisableRange<double>();
}

/** (start, the larger of start and end) of a range: the limits of a dragged value. */
inline juce::Range<double> limitsOf (const juce::NormalisableRange<double>& range)
{
    return { range.start, juce::jmax (range.start, range.end) };
}

/** MOUSE OVER EDITOR, MOUSE OVER FILTER, MOUSE DRAG FILTER and MOUSE OVER CHART, called back at once when
    attaching. */
void listenToMouseNotifications (ChartHandle& h, bool attach);

/** The 1400 ms bracket of wheel bursts on the handle itself, whose end is the handle's end routine. */
void giveHandleWheelBracket (ChartHandle& h);

/** A press, drag or release on a value field belongs to the field: these hand it over and say so.
    A press on a field opens nothing on the handle (drag in progress stays clear).
*/
bool pressOnField (ChartHandle& h, juce::MouseEvent const& e);
bool dragOnField (ChartHandle& h, juce::MouseEvent const& e);

/** The release: to the field under the mouse, if any, then the handle's end routine. A value
    field's gesture lasts until the end routine has written.
*/
void endDrag (ChartHandle& h, juce::MouseEvent const& e);

/** A wheel event on a value field: registered with the panel's bracket and handed to the field,
    which is returned; nullptr (and nothing done) when no field is under the mouse.
*/
juce::Component* wheelOnField (ChartHandle& h, juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel);

/** A wheel event on the handle itself: marks it as such, skips a repeated event (same time) and a
    still wheel, and registers the rest with the handle's wheel bracket. True with the delta (the
    larger axis, deltaY on ties, turned for a reversed wheel) for an event to act on.
*/
bool wheelDeltaOnHandle (ChartHandle& h, juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel, float& delta);

void startHoldTimerIfAuditing (ChartHandle& h);

/** A wheel burst on the handle itself is the user's edit of the curvature: its first event opens a
    gesture on the curvature id (later events find it open), which finishDrag closes.
*/
void openHandleWheelGesture (ChartHandle& h);

/** The tail of every end routine, after the values were snapped and published: closes the
    gestures the handle's own drag start opened (frequency, then gain when withGain) and the one of
    a wheel burst on the handle, re-places the handle, stops the hold timer and ends any audition.
*/
void finishDrag (ChartHandle& h, bool withGain);

/** A double-click on a value field opens its editor (when the field and its box are visible and
    it and its parents are enabled; else nothing happens); anywhere else it toggles the section's
    bypass inside one gesture.
*/
void doubleClick (ChartHandle& h, juce::MouseEvent const& e);

/** The frequency under x, kept to the handle's frequency limits. */
float draggedFrequency (const ChartHandle& h, float x);

/** A value kept to limits: below the start gives the start, else at most the end. */
inline double limited (double v, juce::Range<double> limits) noexcept
{
    return v < limits.getStart() ? limits.getStart() : juce::jmin (v, limits.getEnd());
}

inline int limited (int v, int lo, int hi) noexcept { return v < lo ? lo : juce::jmin (v, hi); }

/** Centres the handle's bounds on a point and moves its transform with them. */
void centreOn (ChartHandle& h, juce::Point<float> point);

/** The value box's x for a handle at px: centred on it, kept inside the chart's inner area, with
    `inset` pixels more room on the right.
*/
int valueBoxX (const ChartHandle& h, float px, int boxWidth, int inset = 0);

/** The handle's picture under an image cache key: the shape filled with the background colour and
    the handle's colour, with a white inner glow, rendered at twice the size the first time any
    handle asks for the key and shared from then on.
*/
juce::Image cachedHandleImage (const ChartHandle& h, long long key, float width, float height);
} // namespace HandleSteps
