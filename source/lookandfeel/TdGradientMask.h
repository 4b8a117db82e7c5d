#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four edge fades of a TdGradientMaskComponent; the owner sets the fields directly.

    Each edge has a solid band (margin) at the edge and then a linear fade. The owner gives each
    gradient its two colours: for the top and left gradients colour 0 is the colour at the edge and
    colour 1 the inner one; for the bottom and right gradients colour 0 is the inner colour and
    colour 1 the one at the edge. A missing colour counts as transparent black. Message thread only. */
struct TdGradientMask
{
    /** Rebuilds the four gradients as linear two-colour gradients between the ends of their fades,
        from the current size, fades and margins. */
    void updateGradients();

    juce::ColourGradient bottomGradient;
    juce::ColourGradient topGradient;
    juce::ColourGradient leftGradient;
    juce::ColourGradient rightGradient;

    int bottomFade = 80;
    int topFade = 80;
    int leftFade = 80;
    int rightFade = 80;

    int bottomMargin = 0;
    int topMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;

    int width = 0;
    int height = 0;

    bool bottomEnabled = true;
    bool topEnabled = true;
    bool leftEnabled = true;
    bool rightEnabled = true;
};
