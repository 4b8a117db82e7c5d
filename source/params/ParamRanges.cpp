#include "ParamRanges.h"

#include "DiscreteRange.h"

namespace ParamRanges
{
juce::NormalisableRange<double> getRangeForParam (int id)
{
    using namespace ParamData;

    switch (id)
    {
        case 0: return { 0.0, 2.0, 1.0, 1.0 };
        case 9: case 10: return { 0.0, 100.0, 1.0, 1.0 };
        case 3: case 4: return makeDiscreteRange (outputLvlArray, 0.1);
        case 7: case 8: return makeDiscreteRange (hpf_HzArray, 1.0);
        case 13: case 14: return makeDiscreteRange (lpf_kHzArray, 1000.0);
        case 17: case 18: return makeDiscreteRange (eq1_HzArray, 1.0);
        case 25: case 26: return makeDiscreteRange (eq2_HzArray, 1.0);
        case 33: case 34: return makeDiscreteRange (eq3_HzArray, 1.0);
        case 41: case 42: return makeDiscreteRange (eq4_HzArray, 1.0);
        case 19: case 20: case 27: case 28: case 35: case 36: case 43: case 44: return makeDiscreteRange (eq_GainArray, 0.1);
        case 21: case 22: case 29: case 30: case 37: case 38: case 45: case 46: return makeDiscreteRange (eq_QArray, 0.1);
        case 49: case 50: case 51: case 52: case 55: case 56: return makeDiscreteRange (pulltec_GainArray, 0.1);
        case 53: case 54: return makeDiscreteRange (pulltec_LoFreqArray, 1.0);
        case 57: case 58: return makeDiscreteRange (pulltec_HiBQArray, 0.1);
        case 59: case 60: return makeDiscreteRange (pulltec_HiBoostFreqArray, 1.0);
        case 61: case 62: return makeDiscreteRange (pulltec_HiCutGainArray, 0.1);
        case 63: case 64: return makeDiscreteRange (pulltec_HiCutFreqArray, 1.0);
        default: return { 0.0, 1.0 };
    }
}

double snapToLegalValue (const juce::NormalisableRange<double>& range, double value)
{
    // NormalisableRange passes NaN straight through its clamp, so non-finite input is settled here
    if (! std::isfinite (value))
        return range.start;

    return range.snapToLegalValue (value);
}
} // namespace ParamRanges
