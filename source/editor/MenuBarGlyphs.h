#pragma once

#include <juce_graphics/juce_graphics.h>

/** The icons of the menu bar, drawn in code as filled outlines in their own units; the buttons scale and centre
    them. Pure; any thread. */
namespace MenuBarGlyphs
{
/** Three bars: the main menu. */
juce::Path menu();

/** A curved arrow turning back to the left: undo. */
juce::Path undo();

/** The undo arrow mirrored: redo. */
juce::Path redo();

/** A trident with a round and a square tip and a round foot: the USB indicator. */
juce::Path usb();

/** Triangles pointing left and right: the snapshot stepper. */
juce::Path previousArrow();
juce::Path nextArrow();

/** Rising and falling bars: the analyser on/off toggle. */
juce::Path analyser();

/** Three slider rails with their knobs: the analyser settings toggle. */
juce::Path analyserSettings();

/** Headphones: the filter audition toggle. */
juce::Path audition();
} // namespace MenuBarGlyphs
