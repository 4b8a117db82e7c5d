/*
 * Gives a host parameter named choices: positions snap to whole indices, an index shows as its
 * choice's text, and a choice's text reads back as its index's position.
 */
#include "TdDawParameterChoice.h"

// With fewer than two choices the range still runs 0 to 1, so its ends stay apart.
TdDawParameterChoice::TdDawParameterChoice (TdParamsManager& m, int paramId, const juce::String& name,
                                            const juce::String& parameterID, const juce::StringArray& c,
                                            int defaultIndex, const juce::String& l, Category cat)
    : TdDawParameter (m, paramId, name, parameterID, { 0.0, (double) juce::jmax (1, c.size() - 1), 1.0, 1.0 },
                      (float) defaultIndex, l, cat),
      choices (c)
{
}

juce::String TdDawParameterChoice::getText (float position, int) const
{
    const auto index = (int) getSnappedRealValue (position);
    // With one choice, position 1 snaps to index 1, which has no choice and shows as an empty
    // text.
    return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
}

float TdDawParameterChoice::getValueForText (const juce::String& text) const
{
    // A text that is no choice gives index -1, which clamps to position 0, the first choice.
    return positionOf ((double) choices.indexOf (text));
}
