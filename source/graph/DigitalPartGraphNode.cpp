/*
 * Implements the shared behaviour of the digital section nodes. Resizing, and a frequency-range
 * change once the curve is sized, rebuild the column grid and redraw. The curve starts at unity
 * gain, the subclass multiplies its response into it, and the result becomes decibels. Parameter
 * callbacks are split into ENGAGE, bypass and everything else. Listener attachment follows the
 * shown channel: a node attaches only while its channel is the shown one and detaches otherwise.
 */
#include "graph/DigitalPartGraphNode.h"

#include "graph/ChartHandle.h"
#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"
#include "params/SolvaneParamsManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// These are registered with callBackNow on attach, unlike the drag record, which is registered
// only.
constexpr int sharedIds[] { ParamData::selectedChannel, ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                            ParamData::mouseDragFilter };
} // namespace

// The ENGAGE id is the left-channel id moved to this node's channel; the bypass id and the drag
// record length come from the subclass.
DigitalPartGraphNode::DigitalPartGraphNode (SolvaneParamsManager& m, int ch, int bypass, int recordSize,
                                            ParamData::FilterHandleId s, juce::Colour c, HandleFactory factory)
    : SVE_GraphPartNode (s, c, std::move (factory)),
      manager (m),
      channel (ch),
      engageId (ParamIds::onChannel (ParamIds::engageL, ch)),
      bypassId (bypass),
      dragRecordSize (recordSize)
{
}

// Replaces any earlier list; an empty list makes paramValueChanged ignore every change.
void DigitalPartGraphNode::listenTo (std::initializer_list<int> ids)
{
    paramIds.assign (ids.begin(), ids.end());
}

void DigitalPartGraphNode::setGraphSize (int w, int h, bool recursive)
{
    SVE_GraphPartNode::setGraphSize (w, h, recursive);
    // The base has already stored the new width and height, so the grid is rebuilt for the new
    // size before the curve is redrawn.
    rebuildColumnGrid();
    recalculatePath();
}

void DigitalPartGraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    SVE_GraphPartNode::setChartFrequencyRange_Impl (range, recursive);

    // Until the curve has the chart's width (for example, before the first resize, when the width
    // is 0), the range is only stored; the next setGraphSize builds the grid from it.
    if (width > 0 && (int) curve.size() == width)
    {
        rebuildColumnGrid();
        recalculatePath();
    }
}

void DigitalPartGraphNode::applyFilterToGraphData()
{
    const auto n = (int) curve.size();
    // Every column starts at 1, which is 0 dB, so that multiplyResponse can multiply in place;
    // without a usable grid the curve stays flat at 0 dB.
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (gridUsable)
        multiplyResponse (curve.data(), omega.data(), n);

    convertCurveToDecibels (curve.data(), n);
}

void DigitalPartGraphNode::placeHandleAt (float hertz, float decibels)
{
    const auto y = gainToY (decibels);
    // The handle's x is the frequency's column; a gain with no finite row falls back to the 0 dB
    // row.
    handlePosition = { columnForFrequency (hertz), std::isfinite (y) ? y : gainToY (0.0f) };

    if (handle != nullptr)
        handle->updateHandlePosition();
}

void DigitalPartGraphNode::recallEngageAndBypass()
{
    // Only stores both flags; nothing is redrawn here.
    channelEngaged = SectionBits::isOn (manager.getParamValue (engageId));
    bypassed = SectionBits::isOn (manager.getParamValue (bypassId));
}

//==============================================================================
void DigitalPartGraphNode::paramValueChanged (int id, float value)
{
    if (paramIds.empty())
        return;

    // An ENGAGE change is applied whatever channel is selected.
    if (id == engageId)
    {
        channelEngaged = SectionBits::isOn (value);
        updateEngaged();
    }
    else if (id == bypassId)
    {
        // A bypass is ignored unless this channel is selected; an unchanged value is dropped, so
        // updateEngaged runs only on a real change.
        if (selectedChannel != channel)
            return;
        const auto b = SectionBits::isOn (value);
        if (b == bypassed)
            return;
        bypassed = b;
        updateEngaged();
    }
    else
    {
        sectionParamChanged (id, value);
    }
}

void DigitalPartGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (applySharedNonAutomatable (manager, id, value) || id != ParamData::handleXyqDrag)
        return;

    const auto* record = value.getArray();
    // The record must be an array of exactly dragRecordSize entries whose first entry, read as an
    // int with 0 as the fallback, equals this node's section.
    if (record == nullptr || record->size() != dragRecordSize || SectionBits::toInt ((*record)[0], 0) != (int) section)
        return;

    applyDragRecord (*record);
}

void DigitalPartGraphNode::updateListenersImplementation (bool attach)
{
    // selectedChannel is read only when the manager has that many non-automatable parameters;
    // otherwise -1 is passed.
    const auto shown = ShownChannel::of (manager, manager.getNumNonAutomatableParams() > ParamData::selectedChannel
                                                      ? SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)
                                                      : -1);

    // An attach request for a channel that is not shown falls through and detaches everything
    // instead.
    if (attach && shown == channel)
    {
        for (auto id : paramIds)
            manager.addParamListener (this, id, TdParamsManager::callBackNow);
        manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
        for (auto id : sharedIds)
            manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
        if (handle != nullptr)
            handle->updateListeners (true);
        return;
    }

    // Detaching removes the same three sets that attaching adds, then tells the handle.
    for (auto id : paramIds)
        manager.removeParamListener (this, id);
    manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
    for (auto id : sharedIds)
        manager.removeNonAutomatableParamListener (this, id);
    if (handle != nullptr)
        handle->updateListeners (false);
}
