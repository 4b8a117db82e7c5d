/*
 * Maps each automatable id to the range its values live on and forces values onto that range. Most
 * frequency, gain and bandwidth ids take a range built by makeDiscreteRange from one of the
 * ParamData step tables, a few take plain stepped ranges, and every other id falls back to 0..1.
 * snapToLegalValue is the companion that clamps a value before snapping it to such a range.
 */
#include "ParamRanges.h"

#include "DiscreteRange.h"

namespace ParamRanges
{
juce::NormalisableRange<double> getRangeForParam (int id)
{
    using namespace ParamData;
    using namespace ParamIds;

    switch (id)
    {
        // Start, end, interval and skew: three legal values 0, 1 and 2, mapped linearly to 0..1.
        case eqMode: return { 0.0, 2.0, 1.0, 1.0 };
        // Whole numbers 0..100; for example, 42.6 snaps to 43.
        case hpfResonanceL: case hpfResonanceR: return { 0.0, 100.0, 1.0, 1.0 };
        case outLevelL: case outLevelR: return makeDiscreteRange (outputLvlArray, 0.1);
        case hpfFrequencyL: case hpfFrequencyR: return makeDiscreteRange (hpf_HzArray, 1.0);
        case lpfFrequencyL: case lpfFrequencyR: return makeDiscreteRange (lpf_kHzArray, 1000.0);
        case eq1FrequencyL: case eq1FrequencyR: return makeDiscreteRange (eq1_HzArray, 1.0);
        case eq2FrequencyL: case eq2FrequencyR: return makeDiscreteRange (eq2_HzArray, 1.0);
        case eq3FrequencyL: case eq3FrequencyR: return makeDiscreteRange (eq3_HzArray, 1.0);
        case eq4FrequencyL: case eq4FrequencyR: return makeDiscreteRange (eq4_HzArray, 1.0);
        case eq1GainL: case eq1GainR: case eq2GainL: case eq2GainR:
        case eq3GainL: case eq3GainR: case eq4GainL: case eq4GainR:
            return makeDiscreteRange (eq_GainArray, 0.1);
        case eq1BandwidthL: case eq1BandwidthR: case eq2BandwidthL: case eq2BandwidthR:
        case eq3BandwidthL: case eq3BandwidthR: case eq4BandwidthL: case eq4BandwidthR:
            return makeDiscreteRange (eq_QArray, 0.1);
        case pulLoBoostL: case pulLoBoostR: case pulLoCutL: case pulLoCutR: case pulHiBoostL: case pulHiBoostR:
            return makeDiscreteRange (pulltec_GainArray, 0.1);
        case pulLoFrequencyL: case pulLoFrequencyR: return makeDiscreteRange (pulltec_LoFreqArray, 1.0);
        case pulHiBoostBandwidthL: case pulHiBoostBandwidthR: return makeDiscreteRange (pulltec_HiBQArray, 0.1);
        case pulHiBoostFrequencyL: case pulHiBoostFrequencyR: return makeDiscreteRange (pulltec_HiBoostFreqArray, 1.0);
        case pulHiCutL: case pulHiCutR: return makeDiscreteRange (pulltec_HiCutGainArray, 0.1);
        case pulHiCutFrequencyL: case pulHiCutFrequencyR: return makeDiscreteRange (pulltec_HiCutFreqArray, 1.0);
        // The switches, bypasses, locks, auto-Q, slope and snapshot ids land here, as does any id
        // outside the enum.
        default: return { 0.0, 1.0 };
    }
}

double snapToLegalValue (const juce::NormalisableRange<double>& range, double value)
{
    // NormalisableRange passes NaN straight through its clamp, so it is settled here; infinities clamp to the
    // ends like any value beyond them
    if (std::isnan (value))
        return range.start;

    // Clamping comes before snapping, so an out-of-range value lands on the nearer end; for
    // example, 150 on the resonance range gives 100.
    return range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
}
} // namespace ParamRanges
