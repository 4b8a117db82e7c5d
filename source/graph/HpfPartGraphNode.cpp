/*
 * Keeps one channel's high-pass curve in step with its parameters. The frequency is snapped to a
 * step; the step and the inverted resonance give the resonance term. The step, that term and the
 * resonant switch give the coefficients that multiplyResponse applies, at either slope. Each
 * parameter change or drag record updates only what it affects, then rebuilds the path and, where
 * relevant, moves the handle. recallAllParams reloads every value at once.
 */
#include "graph/HpfPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

HpfPartGraphNode::HpfPartGraphNode (SolvaneParamsManager& m, int ch, juce::Colour c, HandleFactory factory)
    : DigitalPartGraphNode (m, ch, ParamIds::onChannel (ParamIds::hpfBypassL, ch), 3,
                            ch == 0 ? ParamData::hpfL : ParamData::hpfR, c, std::move (factory)),
      frequencyId (ParamIds::onChannel (ParamIds::hpfFrequencyL, ch)),
      resonanceId (ParamIds::onChannel (ParamIds::hpfResonanceL, ch)),
      resonantEnableId (ParamIds::onChannel (ParamIds::hpfResonantEnableL, ch)),
      slopeId (ParamIds::onChannel (ParamIds::hpfSlopeL, ch)),
      frequencyRange (SolvaneParamsManager::getRangeForParam (frequencyId))
{
    // Until recallAllParams reads the parameters, the coefficients come from the defaults, with
    // step -1.
    listenTo ({ engageId, bypassId, frequencyId, resonanceId, resonantEnableId, slopeId });
    updateCoefficients();
    defineHandle();
}

HpfPartGraphNode::~HpfPartGraphNode()
{
    // Drops the node's registrations before its members go away.
    updateListenersImplementation (false);
}

void HpfPartGraphNode::updateCoefficients()
{
    // The span must be taken from the current step before the coefficients, which are built from
    // it.
    span = hpfSpan (step);
    coefficients = makeHighPassCoefficients (span, resonanceTerm, resonant);
}

bool HpfPartGraphNode::takeFrequency (float hertz)
{
    if (! std::isfinite (hertz))
        return false;

    // The one step lookup (nearest entry, ties upward) decides both what is drawn and what is
    // written, so the two always agree.
    const auto newStep = hpfStepForFrequency (hertz);
    if (newStep == step)
        return false;

    step = newStep;
    // The frequency becomes the step's table value, not the incoming one, so the curve, the handle
    // and what a drag writes all use the snapped frequency.
    frequency = (float) ParamData::hpf_HzArray[(size_t) step];
    // The boost depends on the step, so the resonance term is rebuilt whenever the step changes.
    resonanceTerm = invertedResonance + hpfResonanceBoost (step);
    updateCoefficients();
    return true;
}

//==============================================================================
void HpfPartGraphNode::multiplyResponse (float* v, const float* w, int n) const
{
    multiplyByHighPass (coefficients, steep, v, w, n);
}

void HpfPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, 0.0f);
}

//==============================================================================
void HpfPartGraphNode::recallAllParams()
{
    recallEngageAndBypass();

    const auto hertz = manager.getParamValue (frequencyId);
    const auto resonance = manager.getParamValue (resonanceId);
    // The resonance is rounded, then inverted: 30.4 gives 70. A non-finite value counts as 0 and
    // gives 100.
    invertedResonance = std::isfinite (resonance) ? 100.0f - std::nearbyint (resonance) : 100.0f;
    resonant = SectionBits::isOn (manager.getParamValue (resonantEnableId));
    steep = SectionBits::isOn (manager.getParamValue (slopeId));

    // A non-finite frequency keeps the previous step and frequency. A finite one is stored as
    // read, not snapped.
    if (std::isfinite (hertz))
    {
        step = hpfStepForFrequency (hertz);
        frequency = hertz;
    }

    resonanceTerm = invertedResonance + hpfResonanceBoost (step);
    updateCoefficients();
    updateEngaged();
    recalculatePath();

    if (handle != nullptr)
        handle->recallPositionForAllParams (frequency, 0.0f, resonanceTerm);
}

void HpfPartGraphNode::sectionParamChanged (int id, float value)
{
    if (id == frequencyId)
    {
        // A value that lands on the current step changes nothing: the path is not rebuilt and the
        // handle is not moved.
        if (takeFrequency (value))
        {
            recalculatePath();
            if (handle != nullptr)
                handle->setHandleFreq (frequency);
        }
        return;
    }

    if (id == resonanceId)
    {
        if (! std::isfinite (value))
            return;
        // The inverted resonance is kept even when the term turns out unchanged, so a later step
        // change uses it.
        invertedResonance = 100.0f - std::nearbyint (value);
        const auto t = invertedResonance + hpfResonanceBoost (step);
        if (t == resonanceTerm)
            return;
        resonanceTerm = t;
        updateCoefficients();
        recalculatePath();
        return;
    }

    if (id == slopeId)
    {
        // The handle is not told: its curvature value is the resonant switch, not the slope.
        const auto s = SectionBits::isOn (value);
        if (s == steep)
            return;
        steep = s;
        recalculatePath();
        return;
    }

    if (id == resonantEnableId)
    {
        // There is no equality check here: every change rebuilds the coefficients and path, and
        // passes the raw value to the handle's curvature.
        resonant = SectionBits::isOn (value);
        updateCoefficients();
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleCurv (value);
    }
}

void HpfPartGraphNode::applyDragRecord (const juce::Array<juce::var>& record)
{
    // The record's second element is the frequency. A drag that stays on the same step writes
    // nothing.
    if (! takeFrequency ((float) (double) record[1]))
        return;

    // Writes the snapped step frequency, with this node as the source.
    manager.setParamValue (this, frequencyId, frequency);
    recalculatePath();
    if (handle != nullptr)
        handle->setHandleFreq (frequency);
}
