#include "chart/HpfFilterHandle.h"

#include "chart/HandleSteps.h"

using namespace HandleSteps;

namespace
{
int hpfId (int channel, int leftId) noexcept { return channel == 0 ? leftId : leftId + 1; }
} // namespace

HpfFilterHandle::HpfFilterHandle (ChartPanel* panel,
                                  SolvaneParamsManager& m,
                                  TdMouseWheelWaitableEvent* bracket,
                                  ParamData::FilterHandleId s,
                                  int ch,
                                  juce::Colour c,
                                  juce::Point<float>& point)
    : DigitalFilterHandle (panel, m, bracket, s, ch, c),
      resonantEnableId (hpfId (ch, 67)),
      handlePositionPoint (point),
      frequencyRange (rangeOf (hpfId (ch, 7))),
      resonanceRange (rangeOf (hpfId (ch, 9)))
{
    curvatureId = hpfId (ch, 9);
    frequencyId = hpfId (ch, 7);
    sectionBypassId = hpfId (ch, 5);
    gainLimits = { 0.0, 0.0 };
    freqLimits = { frequencyRange.start, juce::jmax (frequencyRange.start, frequencyRange.end) };

    handleWheelBracket = std::make_unique<TdMouseWheelWaitableEvent> (1400);
    handleWheelBracket->onWheelEnd = [this] { onDragEndCallback(); };
}

HpfFilterHandle::~HpfFilterHandle()
{
    // The bracket's end would call back into this half-destroyed handle.
    handleWheelBracket->onWheelEnd = [] {};
    updateListeners (false);
}

void HpfFilterHandle::updateListeners (bool attach)
{
    listenToMouseNotifications (*this, attach);
}

void HpfFilterHandle::setHandleFreq (float const& hertz)
{
    if (differs (hertz, frequency) && ! dragInProgress)
    {
        frequency = hertz;
        updateHandlePosition();
    }
}

void HpfFilterHandle::setHandleCurv (float const& value)
{
    // The value is the resonant enable: the resonance field is only editable while it is on.
    const auto enabled = roundsToNonZero (value);

    if (auto* box = dynamic_cast<ChartTextBox*> (getValueBox()); box != nullptr && box->getNumFields() > 1)
        if (box->getField (1).isEnabled() != enabled)
            box->getField (1).setEnabled (enabled);

    resonanceEnabled = enabled;
}

void HpfFilterHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    if (componentUnderMouse != nullptr)
    {
        if (panelWheelBracket != nullptr)
            panelWheelBracket->registerWheelEvent();

        auto* component = componentUnderMouse;
        component->mouseWheelMove (e.getEventRelativeTo (component), wheel);

        auto* box = dynamic_cast<ChartTextBox*> (getValueBox());
        if (! resonanceEnabled && box != nullptr && box->getNumFields() > 1 && component == &box->getField (1))
        {
            resonanceEnabled = true;
            manager.setParamValue (this, resonantEnableId, 1.0f);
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

    const auto r = manager.getParamValue (curvatureId);

    if (! resonanceEnabled)
    {
        resonanceEnabled = true;
        manager.setParamValue (this, resonantEnableId, 1.0f);
    }

    const auto next = HandleDragMaths::rangeValueAfterWheel (resonanceRange, r, delta);
    manager.beginParamGesture (nullptr, curvatureId);
    manager.setParamValue (nullptr, curvatureId, (float) resonanceRange.snapToLegalValue (next));
    manager.endParamGesture (nullptr, curvatureId);
}

void HpfFilterHandle::recallPositionForAllParams (float const& hertz, float const&, float const&)
{
    frequency = hertz;
    updateHandlePosition();
}

void HpfFilterHandle::publishDragRecord()
{
    juce::Array<juce::var> record { (int) section, (double) frequency, 0.0 };
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void HpfFilterHandle::performDragStart (juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
    {
        dragInProgress = false;
        componentUnderMouse->mouseDown (e.getEventRelativeTo (componentUnderMouse));
        return;
    }

    frequency = manager.getParamValue (frequencyId);
    manager.beginParamGesture (nullptr, frequencyId);
    gesturesOpen = true;

    publishDragRecord();
    updateHandlePosition();
    startHoldTimerIfAuditing (*this);
}

void HpfFilterHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
    {
        componentUnderMouse->mouseDrag (e.getEventRelativeTo (componentUnderMouse));
        return;
    }

    frequency = draggedFrequency (*this, position.x);
    publishDragRecord();
    updateHandlePosition();
}

void HpfFilterHandle::performDragEnd (juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
        componentUnderMouse->mouseUp (e.getEventRelativeTo (componentUnderMouse));

    onDragEndCallback();
}

void HpfFilterHandle::onDragEndCallback()
{
    componentUnderMouse = nullptr;
    frequency = (float) frequencyRange.snapToLegalValue (frequency);
    publishDragRecord();

    if (gesturesOpen)
    {
        gesturesOpen = false;
        manager.endParamGesture (nullptr, frequencyId);
    }

    updateHandlePosition();
    stopHoldTimer();
    stopFilterAudition();
}

void HpfFilterHandle::timerCallback()
{
    stopHoldTimer();
    startFilterAudition (ParamData::hpfAudition);
}

void HpfFilterHandle::doubleClicked (juce::MouseEvent const& e)
{
    doubleClick (*this, e);
}

void HpfFilterHandle::updateHandlePosition()
{
    const auto px = handlePositionPoint.x, py = handlePositionPoint.y;
    bounds.setPosition (px - bounds.getWidth() * 0.5f, py - bounds.getHeight() * 0.5f);
    handleTransform = juce::AffineTransform::translation (bounds.getX(), bounds.getY());

    if (auto* box = getValueBox())
    {
        const auto bw = box->getWidth(), bh = box->getHeight();
        auto x = (int) std::nearbyint (px - (float) bw * 0.5f);
        x = x < chartOrigin.x ? chartOrigin.x : juce::jmin (x, chartOrigin.x + innerWidth - bw);
        box->setTopLeftPosition (x, (int) std::nearbyint (py - valueBoxGap - (float) bh));
    }
}
