/*
 * Carries the state every section handle shares: parameter callbacks set four flags, displayState
 * turns them into an index into handleTargets, and updateGraphAlphaColour sets per-millisecond
 * rates so that performAnimation fades the ring, image and background alphas toward that row's
 * targets, which paintHandle then draws with. The geometry setters store ranges and sizes and
 * re-place the handle only once canPlace holds. The hold timer ticks either on the private
 * juce::Timer or, after setClock with a clock that does not follow the display, on that clock's
 * frames through holdFrame.
 */
#include "graph/ChartHandle.h"

#include "graph/GraphFades.h"
#include "graph/SectionBits.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/SolvaneParamsManager.h"


namespace
{
struct HandleTargets
{
    float ring, image, background;
};

// Indexed by the displayState result 0..7; each row gives the ring, image and background alpha
// that state fades toward.
constexpr HandleTargets handleTargets[8] {
    { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.8f, 1.0f }, { 1.0f, 1.0f, 1.0f }, { 0.0f, 1.0f, 1.0f },
    { 0.0f, 0.5f, 1.0f }, { 0.8f, 0.8f, 1.0f }, { 0.0f, 0.8f, 1.0f }, { 0.0f, 0.8f, 1.0f },
};

} // namespace

ChartHandle::ChartHandle (ChartPanel* panel,
                          SolvaneParamsManager& m,
                          TdMouseWheelWaitableEvent* panelBracket,
                          ParamData::FilterHandleId s,
                          int ch,
                          juce::Colour c)
    : manager (m),
      chartPanel (panel),
      section (s),
      bypassId (ParamData::getBypassParamForFilter (s)),
      channel (ch),
      colour (c),
      panelWheelBracket (panelBracket)
{
    // With every flag false the state is 0, which equals the initial alphaState, so this call
    // returns without starting any fade.
    updateGraphAlphaColour();
    // callBackNow sets bypassed from the current parameter value straight away.
    manager.addParamListener (this, bypassId, TdParamsManager::callBackNow);
    manager.addParamListener (this, ParamData::snapshotParamId, TdParamsManager::callBackNow);
}

ChartHandle::~ChartHandle()
{
    // The bracket's end would call back into a half-destroyed section handle.
    if (handleWheelBracket != nullptr)
        handleWheelBracket->onWheelEnd = [] {};

    stopHoldTimer();
    // The attachment's callback captures this, so it is released here along with the stopped
    // timer.
    holdFrames.reset();
    manager.removeParamListener (this, bypassId);
    manager.removeParamListener (this, ParamData::snapshotParamId);
}

void ChartHandle::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::mouseOverEditor:
            mouseOverEditor = (bool) value;
            updateGraphAlphaColour();
            break;

        case ParamData::mouseOverFilter:
            // hovered is true when the hover bits name this section; the value box shows only
            // while this section is hovered and the mouse is also over the chart.
            hovered = SectionBits::names (SectionBits::toInt (value, SectionBits::none), section);
            updateGraphAlphaColour();
            if (valueBox != nullptr)
                valueBox->setVisible (hovered && (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart));
            break;

        case ParamData::mouseDragFilter:
            dragged = SectionBits::names (SectionBits::toInt (value, SectionBits::none), section);
            updateGraphAlphaColour();
            break;

        case ParamData::mouseOverChart:
            if (valueBox != nullptr)
                valueBox->setVisible ((bool) value
                                      && SectionBits::names (SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::mouseDragFilter), SectionBits::none), section));
            break;

        default:
            break;
    }
}

bool ChartHandle::canPlace() const noexcept
{
    // A juce::Range is empty when its start equals its end, so a zero-width range or a zero size
    // keeps the handle where it is.
    return ! chartFreqRange.isEmpty() && ! chartGainRange.isEmpty() && chartWidth > 0 && chartHeight > 0;
}

void ChartHandle::setChartGainRange (juce::Range<float> range)
{
    chartGainRange = range;
    if (canPlace())
        updateHandlePosition();
}

void ChartHandle::setChartFreqRange (juce::Range<float> range)
{
    chartFreqRange = range;
    if (canPlace())
        updateHandlePosition();
}

void ChartHandle::setChartSize (int width, int height)
{
    chartWidth = width;
    chartHeight = height;
    // A fixed 10-pixel margin on every side: a 300 x 200 chart gives a 280 x 180 inner area
    // starting at (10, 10).
    chartOrigin = { 10, 10 };
    innerWidth = width - 20;
    innerHeight = height - 20;

    if (valueBox != nullptr)
    {
        // At the fixed scale 1.25 the box is 94 pixels wide, and 32 tall for one field (25.6 x
        // 1.25) or 48 for two (2 x 19.2 x 1.25).
        const auto rowHeight = valueBoxFields >= 2 ? 19.2f : 25.6f;
        valueBox->setSize (juce::roundToInt (75.0f * scale),
                           juce::roundToInt ((float) valueBoxFields * rowHeight * scale));
    }

    if (canPlace())
        updateHandlePosition();
}

void ChartHandle::updateListeners (bool) {}
void ChartHandle::onDragEndCallback() {}
void ChartHandle::performDragStart (juce::MouseEvent const&) {}
void ChartHandle::performDragEnd (juce::MouseEvent const&) {}
void ChartHandle::doubleClicked (juce::MouseEvent const&) {}

void ChartHandle::paramValueChanged (int id, float value)
{
    if (id == bypassId)
        bypassed = SectionBits::isOn (value);
}

void ChartHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    if (componentUnderMouse == nullptr)
    {
        // With no field under the mouse the event belongs to the handle; the flag is left for the
        // chart surface to read and clear.
        wheelOnHandle = true;
        return;
    }

    if (panelWheelBracket != nullptr)
        panelWheelBracket->registerWheelEvent();

    componentUnderMouse->mouseWheelMove (e, wheel);
}

int ChartHandle::displayState (bool e, bool g, bool d, bool h) noexcept
{
    // Dragging while engaged wins over every other flag; for example mouseOverEditor true, engaged
    // false, dragged false, hovered true gives 6.
    if (g && d)
        return 2;
    if (! e)
        return g ? 7 : 0;
    if (g)
        return h ? 3 : 1;
    if (d)
        return 5;
    return h ? 6 : 4;
}

void ChartHandle::updateGraphAlphaColour()
{
    const auto state = displayState (mouseOverEditor, engaged, dragged, hovered);
    if (state == alphaState)
        return;

    alphaState = state;
    const auto& t = handleTargets[state];
    ringTarget = t.ring;
    imageTarget = t.image;
    backgroundTarget = t.background;
    // Each rate covers the whole distance in durationMs, so every alpha arrives at the same
    // moment, wherever it started.
    ringRate = (float) ((ringTarget - ringAlpha) / GraphFades::durationMs);
    imageRate = (float) ((imageTarget - imageAlpha) / GraphFades::durationMs);
    backgroundRate = (float) ((backgroundTarget - backgroundAlpha) / GraphFades::durationMs);
}

void ChartHandle::performAnimation (double elapsedMs)
{
    const auto ms = (float) elapsedMs;
    GraphFades::step (ringAlpha, ringRate, ringTarget, ms);
    GraphFades::step (imageAlpha, imageRate, imageTarget, ms);
    GraphFades::step (backgroundAlpha, backgroundRate, backgroundTarget, ms);
}

void ChartHandle::onAnimationEnd()
{
    // Targets are held to 0..1 so that leftover rounding from the fades is not kept.
    ringAlpha = juce::jlimit (0.0f, 1.0f, ringTarget);
    imageAlpha = juce::jlimit (0.0f, 1.0f, imageTarget);
    backgroundAlpha = juce::jlimit (0.0f, 1.0f, backgroundTarget);
    ringRate = imageRate = backgroundRate = 0.0f;
}

void ChartHandle::paintHandle (juce::Graphics& g)
{
    if (! backgroundPath.isEmpty())
    {
        g.setColour (GraphFades::withAlpha (Sve_GUI::backgroundColour, backgroundAlpha));
        g.fillPath (backgroundPath, handleTransform);
    }

    if (handleImage.isValid())
    {
        // The opacity applies to the image only and is reset below so the ring colours are not
        // dimmed by it.
        g.setOpacity (imageAlpha);
        g.drawImage (handleImage, bounds, juce::RectanglePlacement::stretchToFit);
    }

    g.setOpacity (1.0f);

    // The ring paths are skipped entirely while the ring is invisible.
    if (ringAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (juce::Colours::white, ringAlpha));
        g.fillPath (outerRingPath, handleTransform);
        g.setColour (GraphFades::withAlpha (juce::Colours::black, ringAlpha));
        g.fillPath (innerRingPath, handleTransform);
    }
}

void ChartHandle::startFilterAudition (ParamData::AuditionFilterId audition)
{
    if (! (bool) manager.getNonAutomatableParamValue (ParamData::auditingOption))
        return;

    // Channel 0 writes the left audition id; any other channel writes the right one.
    const auto own = channel == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight;
    const auto other = channel == 0 ? ParamData::filterAuditionRight : ParamData::filterAuditionLeft;
    manager.setNonAutomatableParamValue (this, own, (int) audition);

    // In EQ mode 0 both channels audition the same section.
    if ((int) manager.getParamValue (ParamData::eqModeParamId) == 0)
        manager.setNonAutomatableParamValue (this, other, (int) audition);
}

void ChartHandle::stopFilterAudition()
{
    manager.setNonAutomatableParamValue (this, ParamData::filterAuditionLeft, (int) ParamData::noAudition);
    manager.setNonAutomatableParamValue (this, ParamData::filterAuditionRight, (int) ParamData::noAudition);
}

void ChartHandle::setValueBox (std::unique_ptr<juce::Component> box, int numTextFields)
{
    valueBox = std::move (box);
    // With no box the field count is 0, so setChartSize never sizes a box that is absent.
    valueBoxFields = valueBox != nullptr ? numTextFields : 0;
}

void ChartHandle::setClock (FrameClock& c)
{
    // The running timer is stopped before switching, so the old clock cannot keep a hold going.
    stopHoldTimer();
    clock = &c;
    holdFrames.reset();

    // Only a clock that does not follow the display gets an attachment; any other clock leaves the
    // juce::Timer in charge.
    if (! clock->followsDisplay())
        holdFrames = std::make_unique<DisplayFrameAttachment> ([this] (double now) { holdFrame (now); }, *clock);
}

void ChartHandle::startHoldTimer (int periodMs)
{
    if (holdFrames == nullptr)
    {
        startTimer (periodMs);
        return;
    }

    holdRunning = true;
    // The period is held to at least 1 ms so that holdDueMs always advances.
    holdPeriodMs = juce::jmax (1, periodMs);
    holdDueMs = clock->nowMs() + holdPeriodMs;
}

void ChartHandle::stopHoldTimer()
{
    stopTimer();
    holdRunning = false;
}

bool ChartHandle::isHoldTimerRunning() const
{
    return holdFrames != nullptr ? holdRunning : isTimerRunning();
}

void ChartHandle::holdFrame (double now)
{
    if (! holdRunning || now < holdDueMs)
        return;

    // The due time steps by the period, not to now: due 200 with period 200 and a frame at 450
    // fires and moves due to 400, so the next frame fires again.
    holdDueMs += holdPeriodMs;
    timerCallback();
}
