/*
 * A high-pass section handle built on PassFilterHandle with the high-pass Kind, adding resonance
 * handling on top. The resonant-enable value arrives through setHandleCurv, which mirrors it into
 * resonanceEnabled and into the value box's second field. The wheel over that field switches
 * resonance on before the field takes the step. The wheel on the handle itself switches resonance
 * on and moves the resonance parameter within its range. switchResonanceOn writes the enable
 * parameter only when the cached flag is off, so setHandleCurv must keep that flag in step with
 * the parameter.
 */
#include "chart/HpfFilterHandle.h"

#include "chart/HandleSteps.h"

using namespace HandleSteps;

namespace
{
// Built once and shared by every high-pass handle; its two flags are set the opposite way to the
// low-pass handle's Kind.
const PassFilterHandle::Kind highPass { ParamIds::hpfFrequencyL, ParamIds::hpfBypassL, ParamData::hpfAudition, false,
                                        true };
} // namespace

HpfFilterHandle::HpfFilterHandle (ChartPanel* panel,
                                  SolvaneParamsManager& m,
                                  TdMouseWheelWaitableEvent* bracket,
                                  ParamData::FilterHandleId s,
                                  int ch,
                                  juce::Colour c,
                                  juce::Point<float>& point)
    : PassFilterHandle (panel, m, bracket, s, ch, c, point, highPass),
      resonantEnableId (sided (ParamIds::hpfResonantEnableL, ch)),
      resonanceRange (rangeOf (sided (ParamIds::hpfResonanceL, ch)))
{
    // The resonance parameter takes the curvature slot; wheelMoved reads and writes it through
    // curvatureId, and resonanceRange above was taken from the same id.
    curvatureId = sided (ParamIds::hpfResonanceL, ch);
    giveHandleWheelBracket (*this);
}

void HpfFilterHandle::setHandleCurv (float const& value)
{
    // A value of 0.0 counts as off and 1.0 as on.
    const auto enabled = roundsToNonZero (value);

    // Only a box with at least two fields has a resonance field, at index 1, and setEnabled is
    // called only when the state really changes.
    if (auto* box = dynamic_cast<ChartTextBox*> (getValueBox()); box != nullptr && box->getNumFields() > 1)
        if (box->getField (1).isEnabled() != enabled)
            box->getField (1).setEnabled (enabled);

    // Cached so that switchResonanceOn can skip the parameter write when resonance is already on.
    resonanceEnabled = enabled;
}

void HpfFilterHandle::switchResonanceOn()
{
    if (! resonanceEnabled)
    {
        // The flag is set before the write, so a repeated wheel event does not write the parameter
        // a second time.
        resonanceEnabled = true;
        manager.setParamValueInGesture (resonantEnableId, 1.0f, this);
    }
}

void HpfFilterHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    // wheelOnField handles the step on the field itself; this branch only adds the switch to
    // resonance on.
    if (auto* field = wheelOnField (*this, e, wheel))
    {
        // Wheeling the resonance field means wanting resonance.
        auto* box = dynamic_cast<ChartTextBox*> (getValueBox());
        if (box != nullptr && box->getNumFields() > 1 && field == &box->getField (1))
            switchResonanceOn();
        return;
    }

    float delta = 0.0f;
    if (! wheelDeltaOnHandle (*this, e, wheel, delta))
        return;

    // The current resonance is read before resonance is switched on; the step below starts from
    // this value.
    const auto r = manager.getParamValue (curvatureId);
    switchResonanceOn();

    // The step is applied within resonanceRange and then snapped to a legal value before it is
    // written.
    const auto next = HandleDragMaths::rangeValueAfterWheel (resonanceRange, r, delta);
    // Each wheel event begins, sets and ends its own gesture on the resonance parameter.
    manager.beginParamGesture (nullptr, curvatureId);
    manager.setParamValue (nullptr, curvatureId, (float) resonanceRange.snapToLegalValue (next));
    manager.endParamGesture (nullptr, curvatureId);
}
