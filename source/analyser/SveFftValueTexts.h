#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The texts the analyser's SPEED, SLOPE and ZOOM knobs show, and the values typed text stands for.
    Typed text goes through isFormattedToNumber with the knob's unit; an empty optional means the
    text is no number, and the caller keeps its value. Pure functions; any thread. */
namespace SveFftValueTexts
{
/** 0.75 -> "75%". */
juce::String speedToText (double value);

/** "50" or "50%" -> 0.5 (not limited: the knob's range does that). */
std::optional<double> speedFromText (const juce::String& text);

/** -3 -> "-3.0 dB/oct." */
juce::String slopeToText (double value);

/** "9" -> 6.0: limited to -6 .. 6 dB per octave. Also reads back what slopeToText shows. */
std::optional<double> slopeFromText (const juce::String& text);

/** -90 -> "90.0 dB": the range is shown as a positive span. */
juce::String zoomToText (double value);

/** "60", "-60" and "60 dB" all -> -60 (not limited: the knob's range does that). */
std::optional<double> zoomFromText (const juce::String& text);
} // namespace SveFftValueTexts
