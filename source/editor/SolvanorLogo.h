#pragma once

#include <juce_graphics/juce_graphics.h>

/** The product's logo mark: an equalizer curve (a low dip, a bell and a high shelf) over a thin
    zero line, drawn as filled outlines on a wide 640 x 100 grid. Any thread; pure function. */
juce::Path makeSolvanorLogoPath();
