#pragma once

#include "lookandfeel/CachedPathFill.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The static grid behind the response curves: gain lines with their decibel labels at the left, frequency lines on
    the chart's logarithmic axis (9 Hz to 50 kHz over 1037.5 px) with their labels below.

    Lines and label glyphs are one path, built in resized() and filled in one colour by paint(). The owner places it
    (the chart's left edge at x 42, its top at y 15) and tells it the graph scale, then calls resized() when the
    component has a size, since a scale change reaches the screen only through that rebuild.

    Message thread only. */
class ChartBackground : public juce::Component
{
public:
    ChartBackground();
    ~ChartBackground() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** 0 labels the rows for the +-15 dB scale, any other value for +-6 dB. Takes effect at the next resized(). */
    void setGraphScale (int newScale) noexcept { graphScale = newScale; }
    int getGraphScale() const noexcept { return graphScale; }

    /** The grid as last built: the five gain lines, the thirty frequency lines, then the label glyphs. */
    const juce::Path& getGridPath() const noexcept { return gridPath; }

    /** The x, in this component, of a frequency on the chart's axis, before the chart's offset of 42.5. */
    static float frequencyToX (float hz) noexcept;

    /** The boxes the decibel labels, and the frequency labels, are laid out in (their glyphs lie inside), in this
        component. */
    static juce::Rectangle<float> decibelLabelArea() noexcept;
    static juce::Rectangle<float> frequencyLabelArea() noexcept;

    /** The stroke width of the line of the m-th step of a decade (m = 1 for the decade lines, 2 to 9). */
    static float lineThicknessForStep (int m) noexcept;

    /** The y of the five gain lines, top to bottom; the chart's top and bottom carry none. */
    static constexpr std::array<float, 5> gainLineY { 78.125f, 141.25f, 204.375f, 267.5f, 330.625f };

private:
    int graphScale = 0;
    juce::Path gridPath;
    CachedPathFill gridFill;   // the grid with its label glyphs, scan-converted once per layout

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartBackground)
};
