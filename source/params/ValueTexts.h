#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The texts shown for automatable values and the unit suffixes that typed values are read in. Stateless; any
    thread (hosts ask for texts on threads of their own). */
namespace ValueTexts
{
/** Turns a real value (not a normalised position) into the text shown for it. */
using FloatToTextFunction = std::function<juce::String (float)>;

/** The text function of an automatable id; ids without a format of their own get two decimals. */
FloatToTextFunction getFloatToTextFunction (int id);

/** The unit a typed value of this id is read in: "dB", "%", "Hz", "q" or empty. */
juce::String getParamSuffix (int id);

/** The value rounded to the nearest integer, halves to even; non-finite values give 0. */
juce::int64 roundHalfToEven (double value) noexcept;
} // namespace ValueTexts
