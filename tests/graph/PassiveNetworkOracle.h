#pragma once

#include <array>

namespace solvanor::test
{
/** Control settings of the passive section in real units: knobs 0..10, frequencies in hertz. */
struct PassiveSettings
{
    double loBoost = 0.0, loCut = 0.0, loFreq = 20.0;
    double hiBoost = 0.0, hiBoostBandwidth = 0.0, hiBoostFreq = 3000.0;
    double hiCut = 0.0, hiCutFreq = 5000.0;
};

/** The sixteen component values, numbered as in the model (ohms, farads, henries). */
using PassiveComponents = std::array<double, 16>;

/** Component values for the settings, computed in double precision from the unit's pot taper
    and frequency switch fits.
*/
PassiveComponents componentsForSettings (const PassiveSettings& settings);

/** Output over input voltage of the passive network times the section's make-up gain, by
    nodal analysis of the circuit with complex admittances in double precision.
*/
double passiveMagnitude (const PassiveComponents& components, double omega);
} // namespace solvanor::test
