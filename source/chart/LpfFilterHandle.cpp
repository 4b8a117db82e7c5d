#include "chart/LpfFilterHandle.h"

#include "chart/HandleSteps.h"

using namespace HandleSteps;

namespace
{
int lpfId (int channel, int leftId) noexcept { return channel == 0 ? leftId : leftId + 1; }
} // namespace

LpfFilterHandle::LpfFilterHandle (ChartPanel* panel,
                                  SolvaneParamsManager& m,
                                  TdMouseWheelWaitableEvent* bracket,
                                  ParamData::FilterHandleId s,
                                  int ch,
                                  juce::Colour c,
                                  juce::Point<float>& point)
    : DigitalFilterHandle (panel, m, bracket, s, ch, c),
      handlePositionPoint (point),
      frequencyRange (rangeOf (lpfId (ch, 13)))
{
    frequencyId = lpfId (ch, 13);
    sectionBypassId = lpfId (ch, 11);
    gainLimits = { 0.0, 0.0 };
    freqLimits = { frequencyRange.start, juce::jmax (frequencyRange.start, frequencyRange.end) };
}

LpfFilterHandle::~LpfFilterHandle()
{
    updateListeners (false);
}

void LpfFilterHandle::updateListeners (bool attach)
{
    listenToMouseNotifications (*this, attach);
}

void LpfFilterHandle::setHandleFreq (float const& hertz)
{
    if (differs (hertz, frequency) && ! dragInProgress)
    {
        frequency = hertz;
        updateHandlePosition();
    }
}

void LpfFilterHandle::recallPositionForAllParams (float const& hertz, float const&, float const&)
{
    frequency = hertz;
    updateHandlePosition();
}

void LpfFilterHandle::publishDragRecord()
{
    juce::Array<juce::var> record { (int) section, (double) frequency };
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void LpfFilterHandle::performDragStart (juce::MouseEvent const& e)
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
    dragInProgress = true;
}

void LpfFilterHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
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

void LpfFilterHandle::performDragEnd (juce::MouseEvent const& e)
{
    if (componentUnderMouse != nullptr)
        componentUnderMouse->mouseUp (e.getEventRelativeTo (componentUnderMouse));

    onDragEndCallback();
}

void LpfFilterHandle::onDragEndCallback()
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

void LpfFilterHandle::timerCallback()
{
    stopHoldTimer();
    startFilterAudition (ParamData::lpfAudition);
}

void LpfFilterHandle::doubleClicked (juce::MouseEvent const& e)
{
    doubleClick (*this, e);
}

void LpfFilterHandle::updateHandlePosition()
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
