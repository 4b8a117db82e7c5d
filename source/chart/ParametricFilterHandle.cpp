/*
 * Handle for one parametric EQ band on one channel: a drag sets frequency and gain, and the wheel
 * sets bandwidth. Each change is published as a [section, frequency, gain, bandwidth] record under
 * the handle drag parameter. A drag reads the three values from the manager, opens gestures on
 * frequency and gain, and publishes as the pointer moves. At release it snaps all three to their
 * ranges and publishes once more before finishDrag. While dragging, setHandleFreq ignores values
 * handed back; while the wheel is on the handle, setHandleCurv does likewise. A hold timer started
 * during a drag begins the band's audition.
 */
#include "chart/ParametricFilterHandle.h"

#include "chart/HandleSteps.h"

using namespace HandleSteps;

namespace
{
/** One of a band's controls (ParamIds::eqGain, ...) on one channel; -1 for a band outside 0..3. */
int bandId (ParamData::ParametricEqNo band, int channel, int (*control) (int band, int channel)) noexcept
{
    // For example, eq2 on channel 1 yields control (eq2, 1), while a band outside eq1..eq4 yields
    // -1 without calling control.
    return band >= ParamData::eq1 && band <= ParamData::eq4 ? control (band, channel) : -1;
}
} // namespace

ParametricFilterHandle::ParametricFilterHandle (ChartPanel* panel,
                                                SolvaneParamsManager& m,
                                                TdMouseWheelWaitableEvent* bracket,
                                                ParamData::FilterHandleId s,
                                                int ch,
                                                juce::Colour c,
                                                juce::Point<float>& point,
                                                ParamData::ParametricEqNo b)
    : DigitalFilterHandle (panel, m, bracket, s, ch, c),
      band (b),
      autoQId (ParamIds::eqAutoQ (b, ch)),
      handlePositionPoint (point),
      frequencyRange (rangeOf (bandId (b, ch, ParamIds::eqFrequency))),
      gainRange (rangeOf (bandId (b, ch, ParamIds::eqGain))),
      bandwidthRange (rangeOf (bandId (b, ch, ParamIds::eqBandwidth)))
{
    frequencyId = bandId (b, ch, ParamIds::eqFrequency);
    gainId = bandId (b, ch, ParamIds::eqGain);
    curvatureId = bandId (b, ch, ParamIds::eqBandwidth);
    sectionBypassId = bandId (b, ch, ParamIds::eqBypass);

    // gainLimits clamps the dragged gain, and freqLimits serves the dragged frequency.
    gainLimits = limitsOf (gainRange);
    freqLimits = limitsOf (frequencyRange);

    giveHandleWheelBracket (*this);
}

ParametricFilterHandle::~ParametricFilterHandle()
{
    // Listeners are detached on destruction, so the manager no longer calls back into this handle.
    updateListeners (false);
}

void ParametricFilterHandle::updateListeners (bool attach)
{
    if (attach)
    {
        // A negative autoQId has no parameter, so no listener is added or removed for it.
        if (autoQId >= 0)
            manager.addParamListener (this, autoQId, TdParamsManager::callBackNow);
    }
    else if (autoQId >= 0)
    {
        manager.removeParamListener (this, autoQId);
    }

    listenToMouseNotifications (*this, attach);
}

void ParametricFilterHandle::setHandleFreq (float const& hertz)
{
    // While dragging, the handle's own frequency wins over values handed back.
    if (differs (hertz, frequency) && ! dragInProgress)
    {
        frequency = hertz;
        updateHandlePosition();
    }
}

void ParametricFilterHandle::setHandleCurv (float const& bandwidth)
{
    if (differs (bandwidth, curvature) && ! wheelOnHandle)
    {
        curvature = bandwidth;
        // wheelBandwidth is kept in step, so the next wheel step starts from the value set from
        // outside.
        wheelBandwidth = bandwidth;
        updateHandlePosition();
    }
}

void ParametricFilterHandle::recallPositionForAllParams (float const& hertz, float const& decibels, float const& bandwidth)
{
    // Recall sets all three values unconditionally, even during a drag or wheel.
    frequency = hertz;
    gain = decibels;
    curvature = bandwidth;
    updateHandlePosition();
}

void ParametricFilterHandle::paramValueChanged (int id, float value)
{
    if (id == autoQId)
        autoQOn = roundsToNonZero (value);
    else if (id == bypassId)
        bypassed = roundsToNonZero (value);
}

void ParametricFilterHandle::publishDragRecord()
{
    // For example, [section, 1000.0, -3.0, 1.0] for 1 kHz, -3 dB and a bandwidth of 1.
    juce::Array<juce::var> record { (int) section, (double) frequency, (double) gain, (double) curvature };
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void ParametricFilterHandle::performDragStart (juce::MouseEvent const& e)
{
    // A press on a value-box field is left to that field, and no drag starts.
    if (pressOnField (*this, e))
        return;

    // Re-read from the manager, so the drag starts from the current values rather than cached
    // ones.
    frequency = manager.getParamValue (frequencyId);
    gain = manager.getParamValue (gainId);
    curvature = manager.getParamValue (curvatureId);

    // Gestures are opened only on frequency and gain; the bandwidth is not moved by a drag.
    manager.beginParamGesture (nullptr, frequencyId);
    manager.beginParamGesture (nullptr, gainId);
    gesturesOpen = true;

    publishDragRecord();
    updateHandlePosition();
    startHoldTimerIfAuditing (*this);
    // Set last, after the first record and position, so the first update above is not blocked.
    dragInProgress = true;
}

void ParametricFilterHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
{
    if (dragOnField (*this, e))
        return;

    // A pointer beyond the chart still gives values inside the parameters' ranges.
    frequency = draggedFrequency (*this, position.x);
    // A pointer above the chart maps beyond the end of the gain range, and limited clamps it to
    // gainLimits.
    gain = (float) limited (HandleDragMaths::levelForY (position.y, chartHeight, chartGainRange.getStart(), chartGainRange.getEnd()), gainLimits);

    publishDragRecord();
    updateHandlePosition();

    // A drag that goes on after the hold fired arms it again.
    startHoldTimerIfAuditing (*this);
}

void ParametricFilterHandle::onDragEndCallback()
{
    componentUnderMouse = nullptr;

    // Intermediate records carry unsnapped values; only this final record is snapped.
    frequency = (float) frequencyRange.snapToLegalValue (frequency);
    gain = (float) gainRange.snapToLegalValue (gain);
    curvature = (float) bandwidthRange.snapToLegalValue (curvature);
    publishDragRecord();
    finishDrag (*this, true);
}

ParamData::AuditionFilterId ParametricFilterHandle::auditionId() const
{
    switch (band)
    {
        // eq1 and eq4 audition as a shelf or a bell depending on their shelf enable; eq2 and eq3
        // have a single audition.
        case ParamData::eq1:
            return roundsToNonZero (manager.getParamValue (ParamIds::eqShelfEnable (band, channel))) ? ParamData::eq1ShelfAudition
                                                                                                     : ParamData::eq1BellAudition;
        case ParamData::eq2: return ParamData::eq2Audition;
        case ParamData::eq3: return ParamData::eq3Audition;
        case ParamData::eq4:
            return roundsToNonZero (manager.getParamValue (ParamIds::eqShelfEnable (band, channel))) ? ParamData::eq4ShelfAudition
                                                                                                     : ParamData::eq4BellAudition;
        default: return ParamData::noAudition;
    }
}

void ParametricFilterHandle::timerCallback()
{
    // Stopping first makes the timer fire once per arming; a further drag arms it again.
    stopHoldTimer();

    if (const auto id = auditionId(); id != ParamData::noAudition)
        startFilterAudition (id);
}

void ParametricFilterHandle::switchAutoQOff()
{
    if (autoQOn)
    {
        autoQOn = false;
        manager.setParamValueInGesture (autoQId, 0.0f, this);
    }
}

void ParametricFilterHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    if (auto* field = wheelOnField (*this, e, wheel))
    {
        // A bandwidth set by hand is no longer the automatic one.
        auto* box = dynamic_cast<ChartTextBox*> (getValueBox());
        // Field 2 is the bandwidth field; wheeling the gain or frequency field leaves auto-Q
        // alone.
        if (box != nullptr && box->getNumFields() > 2 && field == &box->getField (2))
            switchAutoQOff();
        return;
    }

    float delta = 0.0f;
    if (! wheelDeltaOnHandle (*this, e, wheel, delta))
        return;

    // Opened first, so that the auto-Q switch joins the bandwidth's edit.
    openHandleWheelGesture (*this);
    switchAutoQOff();
    // Each step starts from wheelBandwidth rather than curvature, so values handed back during the
    // wheel do not break the run.
    wheelBandwidth = HandleDragMaths::bandwidthAfterWheel (wheelBandwidth, delta);
    curvature = wheelBandwidth;
    publishDragRecord();
}

void ParametricFilterHandle::updateHandlePosition()
{
    // The point is copied before centreOn moves the handle.
    const auto px = handlePositionPoint.x, py = handlePositionPoint.y;
    centreOn (*this, handlePositionPoint);

    auto* box = getValueBox();
    if (box == nullptr)
        return;

    const auto bh = box->getHeight();
    // For py 100, a box 20 high and a gap of 5, above is 75; if chartOrigin.y were 80, the box
    // would go to 105, below the handle.
    const auto above = (int) std::nearbyint (py - valueBoxGap - (float) bh);
    // Near the top of the chart the box flips below the handle.
    const auto y = above > chartOrigin.y ? above : (int) std::nearbyint (py + valueBoxGap);
    // The clamp keeps the whole box inside the chart's inner height.
    box->setTopLeftPosition (valueBoxX (*this, px, box->getWidth()), limited (y, chartOrigin.y, chartOrigin.y + innerHeight - bh));
}
