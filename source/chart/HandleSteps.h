#pragma once

#include "chart/ChartTextBox.h"
#include "chart/HandleDragMaths.h"
#include "graph/ChartHandle.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

/** Steps the section handles share: listening to the mouse notifications, the bypass
    double-click, the hold timer start and the frequency drag. Message thread only.
*/
namespace HandleSteps
{
inline bool roundsToNonZero (float v) noexcept { return std::nearbyint (v) != 0.0f; }

/** A NaN on either side counts as a change. */
inline bool differs (float a, float b) noexcept { return ! (a == b); }

inline juce::NormalisableRange<double> rangeOf (int id)
{
    return id >= 0 ? SolvaneParamsManager::getRangeForParam (id) : juce::NormalisableRange<double>();
}

/** 9 MOUSE OVER EDITOR .. 12 MOUSE OVER CHART, called back at once when attaching. */
inline void listenToMouseNotifications (ChartHandle& h, bool attach)
{
    for (auto id : { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::mouseOverChart })
    {
        if (attach)
            h.manager.addNonAutomatableParamListener (&h, id, TdParamsManager::callBackNow);
        else
            h.manager.removeNonAutomatableParamListener (&h, id);
    }
}

inline void startHoldTimerIfAuditing (ChartHandle& h)
{
    if ((bool) h.manager.getNonAutomatableParamValue (ParamData::auditingOption) && ! h.isHoldTimerRunning())
        h.startHoldTimer (200);
}

/** A double-click on a value field opens its editor (when it and its parents are enabled);
    anywhere else it toggles the section's bypass inside one gesture.
*/
inline void doubleClick (ChartHandle& h, juce::MouseEvent const& e)
{
    if (auto* box = dynamic_cast<ChartTextBox*> (h.getValueBox()))
    {
        for (int i = 0; i < box->getNumFields(); ++i)
        {
            auto& field = box->getField (i);

            if (field.getBounds().translated (box->getX(), box->getY()).contains (e.getPosition()))
            {
                if (field.isEnabled() && ! field.isBeingEdited())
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

/** The frequency under x, kept to the handle's frequency limits. */
inline float draggedFrequency (const ChartHandle& h, float x)
{
    const auto f = HandleDragMaths::frequencyForX (x, h.chartWidth, h.chartFreqRange.getStart(), h.chartFreqRange.getEnd());
    return (float) (f < h.freqLimits.getStart() ? h.freqLimits.getStart() : juce::jmin (f, h.freqLimits.getEnd()));
}
} // namespace HandleSteps
