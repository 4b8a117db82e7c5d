#pragma once

#include <juce_core/juce_core.h>

/** The value range of each automatable id, over the unit's step tables where it has one. Pure; any thread. */
namespace ParamRanges
{
/** The range of an automatable id; ids without a range of their own (switches, 85, ids outside the list) get the
    plain 0..1 range. */
juce::NormalisableRange<double> getRangeForParam (int id);

/** Snaps a value to the legal values of a range: values beyond an end (infinities included) give that end, NaN gives
    the range's start. */
double snapToLegalValue (const juce::NormalisableRange<double>& range, double value);
} // namespace ParamRanges
