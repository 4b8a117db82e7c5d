/*
 * Keeps one channel's low-pass curve in step with its frequency parameter. The frequency is looked
 * up as a step, whose position gives the coefficients that multiplyResponse applies to each
 * column. Only a change of step rebuilds the coefficients and the path. During a drag, the node
 * writes the step's table frequency converted to Hz, while the handle follows the unsnapped
 * frequency.
 */
#include "graph/LpfPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

LpfPartGraphNode::LpfPartGraphNode (SolvaneParamsManager& m, int ch, juce::Colour c, HandleFactory factory)
    : DigitalPartGraphNode (m, ch, ParamIds::onChannel (ParamIds::lpfBypassL, ch), 2,
                            ch == 0 ? ParamData::lpfL : ParamData::lpfR, c, std::move (factory)),
      frequencyId (ParamIds::onChannel (ParamIds::lpfFrequencyL, ch)),
      frequencyRange (SolvaneParamsManager::getRangeForParam (frequencyId))
{
    listenTo ({ engageId, bypassId, frequencyId });
    // Until recallAllParams runs, the coefficients come from the default step of -1.
    coefficients = makeLowPassCoefficients (lpfPosition (step));
    defineHandle();
}

LpfPartGraphNode::~LpfPartGraphNode()
{
    updateListenersImplementation (false);
}

//==============================================================================
void LpfPartGraphNode::multiplyResponse (float* v, const float* w, int n) const
{
    const auto c = coefficients;
    for (int i = 0; i < n; ++i)
        v[i] *= lowPassMagnitude (c, w[i]);
}

void LpfPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, 0.0f);
}

//==============================================================================
void LpfPartGraphNode::recallAllParams()
{
    recallEngageAndBypass();

    const auto hertz = manager.getParamValue (frequencyId);
    // A non-finite value keeps the previous frequency and step. A finite one is stored as read,
    // not snapped.
    if (std::isfinite (hertz))
    {
        frequency = hertz;
        step = lpfStepForFrequency (hertz);
    }

    coefficients = makeLowPassCoefficients (lpfPosition (step));
    updateEngaged();
    recalculatePath();

    if (handle != nullptr)
        handle->recallPositionForAllParams (frequency, 0.0f, 0.0f);
}

void LpfPartGraphNode::sectionParamChanged (int id, float value)
{
    if (id == frequencyId)
    {
        if (! std::isfinite (value))
            return;
        const auto newStep = lpfStepForFrequency (value);
        // A value on the current step is ignored, so the handle is not moved either.
        if (newStep == step)
            return;
        step = newStep;
        // The table is in kHz: an entry of 5 gives 5000 Hz.
        frequency = (float) ParamData::lpf_kHzArray[(size_t) step] * 1000.0f;
        coefficients = makeLowPassCoefficients (lpfPosition (step));
        recalculatePath();
        // The handle gets the raw value, while the node keeps the snapped frequency.
        if (handle != nullptr)
            handle->setHandleFreq (value);
    }
}

void LpfPartGraphNode::applyDragRecord (const juce::Array<juce::var>& record)
{
    const auto f = (float) (double) record[1];
    if (! std::isfinite (f))
        return;

    // The one step lookup decides the step; the node writes that step's frequency, so what is
    // drawn during the drag is what is stored (the manager's own snap may settle a tie the
    // other way). The handle follows the unsnapped frequency.
    const auto newStep = lpfStepForFrequency (f);
    // Moving within the same step writes and redraws nothing, and leaves the handle where it was.
    if (newStep == step)
        return;

    frequency = f;
    step = newStep;
    coefficients = makeLowPassCoefficients (lpfPosition (step));
    // The table frequency for the step goes to the manager, with this node as the source.
    manager.setParamValue (this, frequencyId, (float) ParamData::lpf_kHzArray[(size_t) step] * 1000.0f);
    if (handle != nullptr)
        handle->setHandleFreq (f);
    recalculatePath();
}
