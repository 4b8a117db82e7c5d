/*
 * Carries out the high-pass and low-pass handle's drag. The start reads the frequency parameter,
 * opens its gesture and publishes. Each move maps x to a frequency and publishes again. The end
 * snaps the value, publishes once more and hands over to finishDrag. The Kind decides three
 * things: the record's length, whether dragInProgress holds off setHandleFreq, and which audition
 * the hold timer starts.
 */
#include "chart/PassFilterHandle.h"

#include "chart/HandleSteps.h"

using namespace HandleSteps;

PassFilterHandle::PassFilterHandle (ChartPanel* panel,
                                    SolvaneParamsManager& m,
                                    TdMouseWheelWaitableEvent* bracket,
                                    ParamData::FilterHandleId s,
                                    int ch,
                                    juce::Colour c,
                                    juce::Point<float>& point,
                                    const Kind& k)
    : DigitalFilterHandle (panel, m, bracket, s, ch, c),
      handlePositionPoint (point),
      frequencyRange (rangeOf (sided (k.frequencyId, ch))),
      kind (k)
{
    // sided turns the left channel's id into this channel's. The gain limits are zero wide because
    // the handle has no gain of its own.
    frequencyId = sided (k.frequencyId, ch);
    sectionBypassId = sided (k.bypassId, ch);
    gainLimits = { 0.0, 0.0 };
    freqLimits = limitsOf (frequencyRange);
}

PassFilterHandle::~PassFilterHandle()
{
    listenToMouseNotifications (*this, false);
}

void PassFilterHandle::updateListeners (bool attach)
{
    listenToMouseNotifications (*this, attach);
}

void PassFilterHandle::setHandleFreq (float const& hertz)
{
    // dragInProgress is set only when the Kind holds off the curve node, so for a high-pass the
    // frequency handed back mid-drag still moves the handle.
    if (differs (hertz, frequency) && ! dragInProgress)
    {
        frequency = hertz;
        updateHandlePosition();
    }
}

// Recall takes the frequency even during a drag; gain and curvature are ignored.
void PassFilterHandle::recallPositionForAllParams (float const& hertz, float const&, float const&)
{
    frequency = hertz;
    updateHandlePosition();
}

void PassFilterHandle::publishDragRecord()
{
    // Example: hpfL at 80 Hz gives [hpfL, 80.0], and with recordsZeroCurvature [hpfL, 80.0, 0.0].
    juce::Array<juce::var> record { (int) section, (double) frequency };
    if (kind.recordsZeroCurvature)
        record.add (0.0);
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void PassFilterHandle::performDragStart (juce::MouseEvent const& e)
{
    // A press on a value field belongs to the field, so no gesture is opened and gesturesOpen is
    // left as it was.
    if (pressOnField (*this, e))
        return;

    // The drag starts from the stored parameter rather than the last handed-in value, so the first
    // record matches it.
    frequency = manager.getParamValue (frequencyId);
    manager.beginParamGesture (nullptr, frequencyId);
    gesturesOpen = true;

    publishDragRecord();
    updateHandlePosition();
    startHoldTimerIfAuditing (*this);

    if (kind.holdsOffCurveNode)
        dragInProgress = true;
}

void PassFilterHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
{
    if (dragOnField (*this, e))
        return;

    frequency = draggedFrequency (*this, position.x);
    publishDragRecord();
    updateHandlePosition();
}

void PassFilterHandle::onDragEndCallback()
{
    componentUnderMouse = nullptr;
    // A drag leaves the frequency between table steps; snapping before the last publish makes the
    // final record a legal value.
    frequency = (float) frequencyRange.snapToLegalValue (frequency);
    publishDragRecord();
    finishDrag (*this, false);
}

void PassFilterHandle::timerCallback()
{
    // The timer fires once per hold, so a long hold starts the audition only once.
    stopHoldTimer();
    startFilterAudition (kind.audition);
}

void PassFilterHandle::updateHandlePosition()
{
    // The value box's bottom edge sits valueBoxGap above the point; e.g. py 120, gap 12 and box
    // height 20 put its top at 88.
    const auto px = handlePositionPoint.x, py = handlePositionPoint.y;
    centreOn (*this, handlePositionPoint);

    if (auto* box = getValueBox())
        box->setTopLeftPosition (valueBoxX (*this, px, box->getWidth()),
                                 (int) std::nearbyint (py - valueBoxGap - (float) box->getHeight()));
}
