/*
 * Paints every state through paintEnabled, ignoring the highlight and down flags.
 */
#include "SveFftInputFftButton.h"

void SveFftInputFftButton::paintButton (juce::Graphics& g, bool, bool)
{
    paintEnabled (g);
}
