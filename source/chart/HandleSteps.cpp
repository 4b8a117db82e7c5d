#include "chart/HandleSteps.h"

#include "chart/ChartPanel.h"

#include "lookandfeel/FigmaShadow.h"
#include "lookandfeel/Sve_GUI.h"

#include <utility>

namespace HandleSteps
{
void listenToMouseNotifications (ChartHandle& h, bool attach)
{
    for (auto id : { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::mouseOverChart })
    {
        if (attach)
            h.manager.addNonAutomatableParamListener (&h, id, TdParamsManager::callBackNow);
        else
            h.manager.removeNonAutomatableParamListener (&h, id);
    }
}

void giveHandleWheelBracket (ChartHandle& h)
{
    h.handleWheelBracket = std::make_unique<TdMouseWheelWaitableEvent> (1400);
    h.handleWheelBracket->onWheelEnd = [&h]
    {
        // A burst that runs out while its handle is held leaves the press alone: the release ends
        // both, so the drag keeps its gestures and its audition until then.
        if (h.chartPanel == nullptr || h.chartPanel->getPressedHandle() != &h)
            h.onDragEndCallback();
    };
}

bool pressOnField (ChartHandle& h, juce::MouseEvent const& e)
{
    auto* field = h.componentUnderMouse;
    if (field == nullptr)
        return false;

    h.dragInProgress = false;
    field->mouseDown (e.getEventRelativeTo (field));
    return true;
}

bool dragOnField (ChartHandle& h, juce::MouseEvent const& e)
{
    auto* field = h.componentUnderMouse;
    if (field == nullptr)
        return false;

    field->mouseDrag (e.getEventRelativeTo (field));
    return true;
}

void endDrag (ChartHandle& h, juce::MouseEvent const& e)
{
    auto* field = h.componentUnderMouse;

    // The end routine snaps the value a value field's drag left (the low-pass steps, for one) and
    // writes it: that write still belongs to the field's edit, whose gesture ends with the
    // release, so a gesture on the field's value holds it until after the end routine.
    auto* valueField = dynamic_cast<HandleValueTextBox*> (field);
    if (valueField != nullptr)
        h.manager.beginParamGesture (nullptr, valueField->getParameterId());

    if (field != nullptr)
        field->mouseUp (e.getEventRelativeTo (field));

    h.onDragEndCallback();

    if (valueField != nullptr)
        h.manager.endParamGesture (nullptr, valueField->getParameterId());
}

juce::Component* wheelOnField (ChartHandle& h, juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    auto* field = h.componentUnderMouse;
    if (field == nullptr)
        return nullptr;

    if (h.panelWheelBracket != nullptr)
        h.panelWheelBracket->registerWheelEvent();

    field->mouseWheelMove (e.getEventRelativeTo (field), wheel);
    return field;
}

bool wheelDeltaOnHandle (ChartHandle& h, juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel, float& delta)
{
    h.wheelOnHandle = true;

    const auto time = e.eventTime.toMilliseconds();
    if (time == h.lastWheelEventTime)
        return false;
    h.lastWheelEventTime = time;

    delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        delta = -delta;
    if (delta == 0.0f)
        return false;

    if (h.handleWheelBracket != nullptr)
        h.handleWheelBracket->registerWheelEvent();
    return true;
}

void startHoldTimerIfAuditing (ChartHandle& h)
{
    if ((bool) h.manager.getNonAutomatableParamValue (ParamData::auditingOption) && ! h.isHoldTimerRunning())
        h.startHoldTimer (200);
}

void openHandleWheelGesture (ChartHandle& h)
{
    if (! std::exchange (h.wheelGestureOpen, true))
        h.manager.beginParamGesture (nullptr, h.curvatureId);
}

void finishDrag (ChartHandle& h, bool withGain)
{
    if (h.gesturesOpen)
    {
        h.gesturesOpen = false;
        h.manager.endParamGesture (nullptr, h.frequencyId);
        if (withGain)
            h.manager.endParamGesture (nullptr, h.gainId);
    }

    // After the snapped record, which still belongs to the burst's edit.
    if (std::exchange (h.wheelGestureOpen, false))
        h.manager.endParamGesture (nullptr, h.curvatureId);

    h.updateHandlePosition();
    h.stopHoldTimer();
    h.stopFilterAudition();
}

void doubleClick (ChartHandle& h, juce::MouseEvent const& e)
{
    if (auto* box = dynamic_cast<ChartTextBox*> (h.getValueBox()))
    {
        for (int i = 0; i < box->getNumFields(); ++i)
        {
            auto& field = box->getField (i);

            if (field.getBounds().translated (box->getX(), box->getY()).contains (e.getPosition()))
            {
                // Only a field on show: an editor opened in a hidden box would be out of sight, without the
                // keyboard, and close only with the next press on the chart, which it would swallow.
                const auto onShow = box->isVisible() && field.isVisible();
                if (onShow && field.isEnabled() && ! field.isBeingEdited()) // isEnabled covers the parents
                    field.showEditor();
                return;
            }
        }
    }

    auto& m = h.manager;
    m.beginParamGesture (nullptr, h.sectionBypassId);
    m.setParamValue (nullptr, h.sectionBypassId, roundsToNonZero (m.getParamValue (h.sectionBypassId)) ? 0.0f : 1.0f);
    m.endParamGesture (nullptr, h.sectionBypassId);
}

float draggedFrequency (const ChartHandle& h, float x)
{
    const auto f = HandleDragMaths::frequencyForX (x, h.chartWidth, h.chartFreqRange.getStart(), h.chartFreqRange.getEnd());
    return (float) limited (f, h.freqLimits);
}

void centreOn (ChartHandle& h, juce::Point<float> p)
{
    h.bounds.setPosition (p.x - h.bounds.getWidth() * 0.5f, p.y - h.bounds.getHeight() * 0.5f);
    h.handleTransform = juce::AffineTransform::translation (h.bounds.getX(), h.bounds.getY());
}

int valueBoxX (const ChartHandle& h, float px, int boxWidth, int inset)
{
    const auto x = (int) std::nearbyint (px - (float) boxWidth * 0.5f);
    return limited (x, h.chartOrigin.x, h.chartOrigin.x + h.innerWidth - boxWidth - inset);
}

juce::Image cachedHandleImage (const ChartHandle& h, long long key, float w, float ht)
{
    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;

    // Rendered at twice the handle's size and scaled down when painted.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (2.0f * w), juce::roundToInt (2.0f * ht), true);
    {
        juce::Graphics g (image);
        auto shape = h.backgroundPath;
        shape.applyTransform (juce::AffineTransform::scale (2.0f));
        g.setColour (Sve_GUI::backgroundColour);
        g.fillPath (shape);
        g.setColour (h.colour);
        g.fillPath (shape);
        FigmaShadow { juce::Colours::white, 0, 0, 6, 1 }.drawInnerShadowForPath (g, shape);
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}
} // namespace HandleSteps
