#pragma once

#include "PathEdgeTable.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Fills of kept edge tables straight through JUCE's software renderer, for shapes whose scan
    conversion is kept between paints (CachedPathFill) or made for a part of the clip only.

    The renderer keeps its state stack to itself; it is read through a pointer to the protected
    member, without changing the renderer. Every fill here fills a table as the renderer fills a
    shape: with the state's colour or gradient, through the same pixel fillers.

    Thread: the message thread (paint calls).
*/
namespace SoftwareRendererFill
{
using State = juce::RenderingHelpers::SoftwareRendererSavedState;

/** The renderer's current state, or nullptr when g draws through another renderer. */
State* stateOf (juce::Graphics& g);

/** The clip as a list of rectangles (as a repaint gives it), or nullptr when the renderer keeps
    it otherwise (after a clip to a path) or it has too many rectangles to be worth going through. */
const juce::RectangleList<int>* clipRectangles (const State& state);

/** How far the transform to lies from the transform from, when it is moved by whole device
    pixels and keeps the same scale and rotation; nothing otherwise. A window paints each repaint
    into an image of the region's bounds, with its origin there, so a component comes under a
    transform moved by whole pixels from one repaint to the next; a table kept from one serves the
    next moved by that much. */
std::optional<juce::Point<int>> wholePixelMove (const juce::AffineTransform& from, const juce::AffineTransform& to);

/** Fills table, moved by offset, inside a clip of rectangles (as a repaint gives), every pixel
    inside the one a fill of the whole table gives, byte for byte. False, and nothing drawn, when
    the table shows in a clip kept otherwise or the state's fill is an image: fillTableThroughClip
    draws those. */
bool fillTable (State& state, const PathEdgeTable& table, juce::Point<int> offset);

/** Fills table through the renderer's own clipping, whatever the clip and the fill. */
void fillTableThroughClip (State& state, const juce::EdgeTable& table);

/** Fills table inside area only, a rectangle of the clip's rectangle list; false (and nothing
    drawn) when the state's fill is an image. */
bool fillTableInside (State& state, const PathEdgeTable& table, juce::Rectangle<int> area);
} // namespace SoftwareRendererFill
