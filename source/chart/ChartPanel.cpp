#include "chart/ChartPanel.h"

#include "chart/ChartHandleFactory.h"
#include "chart/ChartTextBox.h"
#include "graph/ChannelGraphNode.h"
#include "graph/ChannelSwitchGraphNode.h"
#include "graph/SectionCurves.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
constexpr int rootNonAutomatableIds[] { ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                                        ParamData::mouseDragFilter, ParamData::graphScale };
constexpr int rootAutomatableIds[] { ParamData::engageLParamId, ParamData::engageRParamId };

ChartTextBox* boxOf (const ChartHandle& h)
{
    return dynamic_cast<ChartTextBox*> (h.getValueBox());
}

bool isOnEngageButton (const ChartHandle& h)
{
    auto* box = boxOf (h);
    return box != nullptr && h.componentUnderMouse == &box->getEngageButton();
}
} // namespace

ChartPanel::ChartPanel (SolvaneParamsManager& m, FrameClock& clock)
    : manager (m), root (clock)
{
    auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (manager);
    const auto makeHandle = ChartHandleFactory::make (manager, this, &wheelBracket, clock);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto channelNode = std::make_unique<ChannelGraphNode> (manager, channel);
        SectionCurves::addTo (*channelNode, manager, makeHandle);

        // The value boxes live over the curves, hidden until their handle is hovered.
        for (const auto& [section, node] : channelNode->getSectionMap())
        {
            auto* handle = node->getHandle();
            if (handle == nullptr || handle->getValueBox() == nullptr)
                continue;

            root.addChildComponent (handle->getValueBox());
            if (auto* box = boxOf (*handle))
                for (int i = 0; i < box->getNumFields(); ++i)
                    box->getField (i).onEditorHide = [this] { valueEditorClosed(); };
        }

        channelSwitch->addNode (std::move (channelNode));
        overlays[(size_t) channel] = std::make_unique<AuditionGraphNode> (manager, channel, clock);
    }

    root.addNode (std::move (channelSwitch));

    wheelBracket.onWheelStart = [this] { wheelGestureActive = true; };
    wheelBracket.onWheelEnd = [this] { wheelEnded(); };

    for (auto& overlay : overlays)
        addChildComponent (*overlay);

    root.setVisible (true);
    addAndMakeVisible (root);

    for (auto id : rootNonAutomatableIds)
        manager.addNonAutomatableParamListener (&root, id, TdParamsManager::callBackNow);
    for (auto id : rootAutomatableIds)
        manager.addParamListener (&root, id, TdParamsManager::registerOnly);

    setChartFrequencyRange ({ 9.0f, 50000.0f });
}

ChartPanel::~ChartPanel()
{
    // Closed with the button down (the editor went away mid-drag): no release will come, so the
    // press ends here, closing its gestures and its audition while the tree is still whole. The
    // release is not handed to the field or button under it: a click must not land.
    if (auto* handle = std::exchange (pressedHandle, nullptr))
    {
        handle->onDragEndCallback();
        handle->dragInProgress = false;
        if (auto* box = boxOf (*handle))
            box->endFieldGestures();
    }

    // Nor will a running wheel burst on a value field end, or one on a handle itself: the handle's
    // end routine runs now and closes the burst's gesture. A field's editor that closes as the tree
    // goes must not call back into a half-destroyed panel.
    endWheelFieldGesture();
    if (auto* channelSwitch = root.getChannelSwitch())
    {
        for (auto* channel : channelSwitch->getChannelNodes())
        {
            for (const auto& [section, node] : channel->getSectionMap())
            {
                auto* handle = node->getHandle();
                if (handle == nullptr)
                    continue;

                if (handle->handleWheelBracket != nullptr && handle->handleWheelBracket->isActive())
                    handle->handleWheelBracket->endWheelGesture();

                if (auto* box = boxOf (*handle))
                    for (int i = 0; i < box->getNumFields(); ++i)
                        box->getField (i).onEditorHide = nullptr;
            }
        }
    }

    for (auto id : rootNonAutomatableIds)
        manager.removeNonAutomatableParamListener (&root, id);
    for (auto id : rootAutomatableIds)
        manager.removeParamListener (&root, id);

    // A burst still running must not call back into a half-destroyed panel.
    wheelBracket.onWheelStart = {};
    wheelBracket.onWheelEnd = [] {};
    hoveredHandle = nullptr;

    for (auto i = overlays.size(); i-- > 0;)
        overlays[i].reset();
}

//==============================================================================
void ChartPanel::setChartFrequencyRange (juce::Range<float> hertz)
{
    root.setChartFrequencyRange_Impl (hertz, true);
    for (auto& overlay : overlays)
        overlay->setChartFrequencyRange_Impl (hertz, false);
}

ChannelGraphNode* ChartPanel::getShownChannel() const noexcept
{
    auto* channelSwitch = root.getChannelSwitch();
    return channelSwitch != nullptr ? channelSwitch->getShownChannel() : nullptr;
}

ChartHandle* ChartPanel::findHandle (int section) const
{
    auto* channel = getShownChannel();
    if (channel == nullptr)
        return nullptr;

    const auto& sections = channel->getSectionMap();
    const auto it = sections.find (section);
    return it != sections.end() && it->second != nullptr ? it->second->getHandle() : nullptr;
}

bool ChartPanel::isValueEditorOpen() const
{
    auto* channel = getShownChannel();
    if (channel == nullptr)
        return false;

    for (const auto& [section, node] : channel->getSectionMap())
        if (auto* handle = node->getHandle())
            if (auto* box = boxOf (*handle))
                for (int i = 0; i < box->getNumFields(); ++i)
                    if (box->getField (i).isBeingEdited())
                        return true;

    return false;
}

//==============================================================================
void ChartPanel::publishCursor (juce::Point<float> p)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::chartCursorXyCoord,
                                         juce::Array<juce::var> { (double) p.x, (double) p.y });
}

void ChartPanel::publishHovered()
{
    // Compared with what is published, not with what this surface wrote last: the filter boxes write the same id, so
    // a leave this surface held back (a wheel burst, a value field's editor) may have let one of them write over it.
    if ((int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter) != hoveredSection)
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, hoveredSection);
}

int ChartPanel::nearestSection (juce::Point<float> p) const
{
    auto* channel = getShownChannel();
    if (channel == nullptr)
        return noSection;

    auto best = std::numeric_limits<float>::max();
    auto found = noSection;

    // Ascending section bits with strict comparisons: on equal distances the lower bit wins, and a
    // handle exactly at the radius is out.
    for (const auto& [section, node] : channel->getSectionMap())
    {
        const auto* handle = node->getHandle();
        if (handle == nullptr)
            continue;

        const auto& b = handle->bounds;
        const auto cx = juce::jlimit (0.0f, (float) handle->chartWidth, b.getX() + b.getWidth() * 0.5f);
        const auto cy = juce::jlimit (0.0f, (float) handle->chartHeight, b.getY() + b.getHeight() * 0.5f);
        const auto d = std::hypot (cx - (p.x + handle->hitOffset.x), cy - (p.y + handle->hitOffset.y));

        if (d < best && d < hoverRadius)
        {
            best = d;
            found = section;
        }
    }

    return found;
}

void ChartPanel::selectHover (juce::Point<float> p)
{
    lastPointer = p;

    // During a wheel burst, and while the mouse rests on the hovered value box, the hover stays.
    // Whether it rests there is asked at this event's position: one quick move can take the
    // pointer from the box straight onto another handle, and that handle takes the hover.
    if (! wheelGestureActive && ! isOnHoveredValueBox (p))
    {
        hoveredSection = nearestSection (p);
        hoveredHandle = hoveredSection == noSection ? nullptr : findHandle (hoveredSection);
    }

    publishHovered();

    if (hoveredSection == noSection)
        return;

    if (auto* handle = findHandle (hoveredSection))
        refreshValueBoxHover (*handle, p.roundToInt());
}

bool ChartPanel::isOnHoveredValueBox (juce::Point<float> p)
{
    auto* handle = findHandle (hoveredSection);
    if (handle == nullptr || boxOf (*handle) == nullptr)
        return overValueBox = false;

    handle->lastMousePoint = p.roundToInt();
    refreshValueBoxHover (*handle);
    return overValueBox;
}

void ChartPanel::refreshValueBoxHover (ChartHandle& handle, juce::Point<int> p)
{
    auto* box = boxOf (handle);
    if (box == nullptr)
        return;

    // A burst on the box ends as soon as the mouse moves by a whole pixel.
    if (wheelBracket.isActive())
    {
        if (p == handle.lastMousePoint)
            return;

        handle.lastMousePoint = p;
        wheelBracket.endWheelGesture();
        return;
    }

    handle.lastMousePoint = p;
    refreshValueBoxHover (handle);
}

void ChartPanel::refreshValueBoxHover (ChartHandle& handle)
{
    auto* box = boxOf (handle);
    if (box == nullptr)
        return;

    handle.componentUnderMouse = box->mouseEntered (handle.lastMousePoint);
    overValueBox = box->isMouseInsideBox();
    overEngageButton = box->isMouseOverEngageButton();
}

void ChartPanel::wheelEnded()
{
    // A press under way keeps its target; its release ends it and looks again.
    if (pressedHandle != nullptr)
    {
        endWheelFieldGesture();
        wheelGestureActive = false;
        return;
    }

    if (hoveredHandle != nullptr)
    {
        hoveredHandle->onDragEndCallback();
        refreshValueBoxHover (*hoveredHandle);
    }

    // After the end routine, whose snapped record is still part of the burst's edit.
    endWheelFieldGesture();
    wheelGestureActive = false;

    // What is under the mouse now, so that the next click lands there.
    followPointer();
}

void ChartPanel::followPointer()
{
    if (isValueEditorOpen() || wheelGestureActive)
        return;

    if (isPointerOverOrDragging())
    {
        selectHover (lastPointer);
        return;
    }

    // Off the chart: the leave, or one held back or that never reached this surface (from a field's editor, a child
    // of it), goes out now, once.
    mouseInside = false;
    overValueBox = false;
    if (hoveredSection != noSection || (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart))
        publishExit();
}

//==============================================================================
void ChartPanel::mouseMove (const juce::MouseEvent& e)
{
    publishCursor (e.position);

    if (isValueEditorOpen())
    {
        lastPointer = e.position; // where the hover looks once the editor closes
        return;
    }

    hoverMayBeStale = false;
    selectHover (e.position);
}

void ChartPanel::mouseEnter (const juce::MouseEvent& e)
{
    if (mouseInside || ! isPointerOverOrDragging() || wheelGestureActive)
        return;

    mouseInside = true;
    publishCursor (e.position);

    if (isValueEditorOpen())
        return;

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, true);
    mouseMove (e);
}

void ChartPanel::mouseExit (const juce::MouseEvent&)
{
    overValueBox = false;

    // A drag that leaves the chart keeps its section until the button is released.
    if (isPointerOverOrDragging())
        return;

    mouseInside = false;

    // A burst on a value box ends when the mouse moves by a whole pixel, so leaving the chart ends it too.
    if (wheelBracket.isActive())
        wheelBracket.endWheelGesture();

    followPointer();
}

void ChartPanel::publishExit()
{
    // A hover another surface published since (a filter box the pointer went on to) is not this surface's to end.
    const auto hoverIsOurs = (int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter) == hoveredSection;

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, false);
    hoveredSection = noSection;
    hoveredHandle = nullptr;
    if (hoverIsOurs)
        publishHovered();
}

void ChartPanel::valueEditorClosed()
{
    // While the editor was open a leave went unpublished, and one from the editor itself never
    // reached this surface; a pointer that went and came back found the hover written over.
    followPointer();
    hoverMayBeStale = true;
}

void ChartPanel::mouseDown (const juce::MouseEvent& e)
{
    if (isValueEditorOpen() || wheelGestureActive)
        return;

    // A press whose release never reached the panel ends before the next one begins.
    if (pressedHandle != nullptr)
        endPress (e);

    // The press acts on what lies under it, also when it has just closed a value field's editor whose hold kept the
    // pointer's moves from this surface.
    if (std::exchange (hoverMayBeStale, false))
        selectHover (e.position);

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, hoveredSection);

    if (hoveredSection == noSection)
        return;

    auto* handle = findHandle (hoveredSection);
    if (handle == nullptr)
    {
        repaint();
        return;
    }

    pressedHandle = handle;
    handle->dragStartBounds = handle->bounds;
    handle->mouseDownPosition = e.position;
    handle->performDragStart (e);
    repaint();
}

void ChartPanel::mouseDrag (const juce::MouseEvent& e)
{
    publishCursor (e.position);

    if (isValueEditorOpen() || wheelGestureActive || pressedHandle == nullptr)
        return;

    // Once its channel is no longer shown, the pressed handle only waits for its release.
    auto* handle = pressedHandle;
    if (findHandle (handle->section) != handle)
        return;

    const auto e2 = e.getEventRelativeTo (this);

    // The first drag on a bypassed section engages it, on the handle or on its value fields. A
    // press on the engage button is the button's own click, which a little movement must not undo.
    if (handle->bypassed && ! isOnEngageButton (*handle))
    {
        handle->bypassed = false;
        manager.setParamValueInGesture (handle->bypassId, 0.0f, static_cast<TdParamsManager::AutomatableParamListener*> (handle));
    }

    // The handle follows the mouse with the offset at which it was grabbed.
    const auto& start = handle->dragStartBounds;
    const auto centre = e2.position - handle->mouseDownPosition + start.getPosition()
                        + juce::Point<float> (start.getWidth() * 0.5f, start.getHeight() * 0.5f);
    handle->performDragging (centre, e2);
}

void ChartPanel::mouseUp (const juce::MouseEvent& e)
{
    // The handle pressed is the handle released, whatever the chart shows or does by then.
    if (pressedHandle == nullptr)
        return;

    endPress (e);

    if (! isValueEditorOpen() && ! wheelGestureActive)
    {
        // The release may have cleared the field the press went to: what lies under the mouse now
        // takes the next press, also when the mouse does not move before it.
        selectHover (e.position);
    }

    repaint();
}

void ChartPanel::endWheelFieldGesture()
{
    if (auto* field = std::exchange (wheelField, nullptr))
        field->endWheelGesture();
}

void ChartPanel::endPress (const juce::MouseEvent& e)
{
    auto* handle = std::exchange (pressedHandle, nullptr);
    handle->performDragEnd (e);
    handle->dragInProgress = false;
}

void ChartPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isValueEditorOpen() || wheelGestureActive || hoveredSection == noSection)
        return;

    if (auto* handle = findHandle (hoveredSection))
        handle->doubleClicked (e);
}

void ChartPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isValueEditorOpen() || overEngageButton || hoveredSection == noSection)
        return;

    auto* handle = findHandle (hoveredSection);
    if (handle == nullptr)
        return;

    // A burst on a value field is the user's edit of its value: one gesture from the burst's first
    // event to its end. The handle registers every event on a field with the bracket.
    if (wheelField == nullptr)
    {
        if (auto* field = dynamic_cast<HandleValueTextBox*> (handle->componentUnderMouse))
        {
            wheelField = field;
            field->beginWheelGesture();
        }
    }

    handle->wheelMoved (e, wheel);

    // A drag that goes on after a wheel turn starts again from the handle's new place.
    handle->dragStartBounds = handle->bounds;
    handle->mouseDownPosition = e.position;
    handle->wheelOnHandle = false;
}

void ChartPanel::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    if (hoveredSection == noSection)
        return;

    auto* handle = findHandle (hoveredSection);
    auto* box = handle != nullptr ? boxOf (*handle) : nullptr;
    if (box == nullptr)
        return;

    for (int i = 0; i < box->getNumFields(); ++i)
    {
        if (box->getField (i).isHovered())
        {
            box->getField (i).modifierKeysChanged (mods);
            return;
        }
    }
}

void ChartPanel::resized()
{
    for (auto& overlay : overlays)
        overlay->setBounds (getLocalBounds());
    root.setBounds (getLocalBounds());
}
