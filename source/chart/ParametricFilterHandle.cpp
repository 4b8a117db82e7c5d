#include "chart/ParametricFilterHandle.h"

#include "chart/ChartTextBox.h"
#include "chart/HandleDragMaths.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
constexpr int leftAutoQIds[] { 70, 75, 78, 81 };

int sideOffset (int channel) noexcept { return channel == 0 ? 0 : 1; }

int autoQIdFor (ParamData::ParametricEqNo band, int channel) noexcept
{
    return band >= 0 && band <= 3 ? leftAutoQIds[band] + sideOffset (channel) : -1;
}

int bandId (ParamData::ParametricEqNo band, int channel, int leftIdOfEq1) noexcept
{
    return band >= 0 && band <= 3 ? leftIdOfEq1 + 8 * (int) band + sideOffset (channel) : -1;
}

juce::NormalisableRange<double> rangeOf (int id)
{
    return id >= 0 ? SolvaneParamsManager::getRangeForParam (id) : juce::NormalisableRange<double>();
}

bool roundsToNonZero (float v) noexcept { return std::nearbyint (v) != 0.0f; }

bool differs (float a, float b) noexcept { return ! (a == b); } // NaN on either side differs

constexpr int mouseNotifications[] { ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                                     ParamData::mouseDragFilter, ParamData::mouseOverChart };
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
      autoQId (autoQIdFor (b, ch)),
      handlePositionPoint (point),
      frequencyRange (rangeOf (bandId (b, ch, 17))),
      gainRange (rangeOf (bandId (b, ch, 19))),
      bandwidthRange (rangeOf (bandId (b, ch, 21)))
{
    frequencyId = bandId (b, ch, 17);
    gainId = bandId (b, ch, 19);
    curvatureId = bandId (b, ch, 21);
    sectionBypassId = bandId (b, ch, 15);

    gainLimits = { gainRange.start, juce::jmax (gainRange.start, gainRange.end) };
    freqLimits = { frequencyRange.start, juce::jmax (frequencyRange.start, frequencyRange.end) };

    handleWheelBracket = std::make_unique<TdMouseWheelWaitableEvent> (1400);
    handleWheelBracket->onWheelEnd = [this] { onDragEndCallback(); };
}

ParametricFilterHandle::~ParametricFilterHandle()
{
    // The bracket's end would call back into this half-destroyed handle.
    if (handleWheelBracket != nullptr)
        handleWheelBracket->onWheelEnd = [] {};

    updateListeners (false);
}

void ParametricFilterHandle::updateListeners (bool attach)
{
    if (attach)
    {
        if (autoQId >= 0)
            manager.addParamListener (this, autoQId, TdParamsManager::callBackNow);

        for (auto id : mouseNotifications)
            manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
        return;
    }

    if (autoQId >= 0)
        manager.removeParamListener (this, autoQId);

    for (auto id : mouseNotifications)
        manager.removeNonAutomatableParamListener (this, id);
}

void ParametricFilterHandle::setHandleFreq (float const& hertz)
{
    if (differs (hertz, frequency) && ! dragInProgress)
    {
        frequency = hertz;
        updateHandlePosition();
    }
}

void ParametricFilterHandle::setHandleGain (float const& decibels)
{
    if (differs (decibels, gain) && ! dragInProgress)
    {
        gain = decibels;
        updateHandlePosition();
    }
}

void ParametricFilterHandle::setHandleCurv (float const& bandwidth)
{
    if (differs (bandwidth, curvature) && ! wheelOnHandle)
    {
        curvature = bandwidth;
        wheelBandwidth = bandwidth;
        updateHandlePosition();
    }
}

void ParametricFilterHandle::recallPositionForAllParams (float const& hertz, float const& decibels, float const& bandwidth)
{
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
    juce::Array<juce::var> record { (int) section, (double) frequency, (double) gain, (double) curvature };
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void ParametricFilterHandle::startHoldTimerIfAuditing()
{
    if ((bool) manager.getNonAutomatableParamValue (ParamData::auditingOption) && ! isHoldTimerRunning())
        startHoldTimer (200);
}

void ParametricFilterHandle::performDragStart (juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
    {
        dragInProgress = false;
        componentUnderMouse->mouseDown (e.getEventRelativeTo (componentUnderMouse));
        return;
    }

    frequency = manager.getParamValue (frequencyId);
    gain = manager.getParamValue (gainId);
    curvature = manager.getParamValue (curvatureId);

    manager.beginParamGesture (nullptr, frequencyId);
    manager.beginParamGesture (nullptr, gainId);
    gesturesOpen = true;

    publishDragRecord();
    updateHandlePosition();
    startHoldTimerIfAuditing();
    dragInProgress = true;
}

void ParametricFilterHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
    {
        componentUnderMouse->mouseDrag (e.getEventRelativeTo (componentUnderMouse));
        return;
    }

    const auto f = HandleDragMaths::frequencyForX (position.x, chartWidth, chartFreqRange.getStart(), chartFreqRange.getEnd());
    const auto g = HandleDragMaths::levelForY (position.y, chartHeight, chartGainRange.getStart(), chartGainRange.getEnd());

    // A pointer beyond the chart still gives values inside the parameters' ranges.
    frequency = (float) (f < freqLimits.getStart() ? freqLimits.getStart() : juce::jmin (f, freqLimits.getEnd()));
    gain = (float) (g < gainLimits.getStart() ? gainLimits.getStart() : juce::jmin (g, gainLimits.getEnd()));

    publishDragRecord();
    updateHandlePosition();
    startHoldTimerIfAuditing();
}

void ParametricFilterHandle::performDragEnd (juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
        componentUnderMouse->mouseUp (e.getEventRelativeTo (componentUnderMouse));

    onDragEndCallback();
}

void ParametricFilterHandle::onDragEndCallback()
{
    componentUnderMouse = nullptr;

    frequency = (float) frequencyRange.snapToLegalValue (frequency);
    gain = (float) gainRange.snapToLegalValue (gain);
    curvature = (float) bandwidthRange.snapToLegalValue (curvature);
    publishDragRecord();

    if (gesturesOpen)
    {
        gesturesOpen = false;
        manager.endParamGesture (nullptr, frequencyId);
        manager.endParamGesture (nullptr, gainId);
    }

    updateHandlePosition();
    stopHoldTimer();
    stopFilterAudition();
}

ParamData::AuditionFilterId ParametricFilterHandle::auditionId() const
{
    const auto side = sideOffset (channel);

    switch (band)
    {
        case ParamData::eq1: return roundsToNonZero (manager.getParamValue (72 + side)) ? ParamData::eq1ShelfAudition : ParamData::eq1BellAudition;
        case ParamData::eq2: return ParamData::eq2Audition;
        case ParamData::eq3: return ParamData::eq3Audition;
        case ParamData::eq4: return roundsToNonZero (manager.getParamValue (83 + side)) ? ParamData::eq4ShelfAudition : ParamData::eq4BellAudition;
        default: return ParamData::noAudition;
    }
}

void ParametricFilterHandle::timerCallback()
{
    stopHoldTimer();

    if (const auto id = auditionId(); id != ParamData::noAudition)
        startFilterAudition (id);
}

void ParametricFilterHandle::doubleClicked (juce::MouseEvent const& e)
{
    if (auto* box = dynamic_cast<ChartTextBox*> (getValueBox()))
    {
        const auto p = e.getPosition();

        for (int i = 0; i < box->getNumFields(); ++i)
        {
            auto& field = box->getField (i);

            if (field.getBounds().translated (box->getX(), box->getY()).contains (p))
            {
                if (field.isEnabled() && ! field.isBeingEdited()) // isEnabled covers the parents
                    field.showEditor();
                return;
            }
        }
    }

    manager.beginParamGesture (nullptr, sectionBypassId);
    manager.setParamValue (nullptr, sectionBypassId, roundsToNonZero (manager.getParamValue (sectionBypassId)) ? 0.0f : 1.0f);
    manager.endParamGesture (nullptr, sectionBypassId);
}

void ParametricFilterHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    if (componentUnderMouse != nullptr)
    {
        if (panelWheelBracket != nullptr)
            panelWheelBracket->registerWheelEvent();

        auto* component = componentUnderMouse;
        component->mouseWheelMove (e.getEventRelativeTo (component), wheel);

        auto* box = dynamic_cast<ChartTextBox*> (getValueBox());
        if (autoQOn && box != nullptr && box->getNumFields() > 2 && component == &box->getField (2))
        {
            autoQOn = false;
            manager.setParamValue (this, autoQId, 0.0f);
        }
        return;
    }

    wheelOnHandle = true;

    const auto time = e.eventTime.toMilliseconds();
    if (time == lastWheelEventTime)
        return;
    lastWheelEventTime = time;

    auto delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        delta = -delta;
    if (delta == 0.0f)
        return;

    handleWheelBracket->registerWheelEvent();

    if (autoQOn)
    {
        autoQOn = false;
        manager.setParamValue (this, autoQId, 0.0f);
    }

    wheelBandwidth = HandleDragMaths::bandwidthAfterWheel (wheelBandwidth, delta);
    curvature = wheelBandwidth;
    publishDragRecord();
}

void ParametricFilterHandle::updateHandlePosition()
{
    const auto px = handlePositionPoint.x, py = handlePositionPoint.y;
    bounds.setPosition (px - bounds.getWidth() * 0.5f, py - bounds.getHeight() * 0.5f);
    handleTransform = juce::AffineTransform::translation (bounds.getX(), bounds.getY());

    auto* box = getValueBox();
    if (box == nullptr)
        return;

    const auto bw = box->getWidth(), bh = box->getHeight();
    auto limit = [] (int v, int lo, int hi) { return v < lo ? lo : juce::jmin (v, hi); };

    const auto x = limit ((int) std::nearbyint (px - (float) bw * 0.5f), chartOrigin.x, chartOrigin.x + innerWidth - bw);
    const auto above = (int) std::nearbyint (py - valueBoxGap - (float) bh);
    // Near the top of the chart the box flips below the handle.
    const auto y = above > chartOrigin.y ? above : (int) std::nearbyint (py + valueBoxGap);
    box->setTopLeftPosition (x, limit (y, chartOrigin.y, chartOrigin.y + innerHeight - bh));
}
