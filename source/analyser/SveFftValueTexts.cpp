/*
 * Formats and parses the analyser's SPEED, SLOPE and ZOOM values. Each parser passes the text and
 * the knob's unit to parse(), which returns an empty optional when isFormattedToNumber rejects the
 * text. Otherwise the number is read as a float and converted to the knob's own scale.
 */
#include "SveFftValueTexts.h"

#include <lookandfeel/IsFormattedToNumber.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace SveFftValueTexts
{
namespace
{
std::optional<float> parse (juce::String text, const juce::String& unit)
{
    if (! isFormattedToNumber (text, unit))
        return std::nullopt;

    return (float) text.getDoubleValue();
}
} // namespace

juce::String speedToText (double value)
{
    char buffer[32];
    // %g drops trailing zeros, and the value passes through float first: 0.5 becomes "50%".
    std::snprintf (buffer, sizeof (buffer), "%g", (double) ((float) value * 100.0f));
    return juce::String (buffer) + "%";
}

std::optional<double> speedFromText (const juce::String& text)
{
    if (auto number = parse (text, "%"))
        return (double) (*number / 100.0f);

    return std::nullopt;
}

juce::String slopeToText (double value)
{
    return juce::String ((float) value, 1) + " dB/oct.";
}

std::optional<double> slopeFromText (const juce::String& text)
{
    // The knob shows "dB/oct."; the number parser knows only the "dB" part of that unit.
    auto trimmed = text.trim();

    // "/oct." is tried before "/oct", so the longer suffix is the one removed, and only one is
    // removed.
    for (const char* perOctave : { "/oct.", "/oct" })
    {
        if (trimmed.endsWithIgnoreCase (perOctave))
        {
            trimmed = trimmed.dropLastCharacters ((int) std::strlen (perOctave));
            break;
        }
    }

    if (auto number = parse (trimmed, "dB"))
        return (double) juce::jlimit (-6.0f, 6.0f, *number);

    return std::nullopt;
}

juce::String zoomToText (double value)
{
    return juce::String (-(float) value, 1) + " dB";
}

std::optional<double> zoomFromText (const juce::String& text)
{
    if (auto number = parse (text, "dB"))
        return (double) -std::abs (*number);

    return std::nullopt;
}
} // namespace SveFftValueTexts
