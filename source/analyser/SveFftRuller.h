#pragma once

#include "TdFftRuller.h"

/** The analyser's ruler: dB labels only (no frequency labels, no lines), the top label in the
    parent's coordinates for the chart panel to paint over its children, and a level readout that
    shows only while the analyser is on.

    Message thread only. */
class SveFftRuller : public TdFftRuller
{
public:
    SveFftRuller();

    void setChartRulerBounds (const int& x, const int& y, const int& width, const int& height) override;
    void drawRullerOnlyCursor (juce::Graphics& g) override;
    void updateTextPath (juce::Path& path) override;
    void updateLinesPath (juce::Path& path) override;
    void updateCoursorTextPath (juce::Path& path) override;

    /** Where drawRullerOnlyCursor draws, in the coordinates it draws in; empty while the readout is hidden. */
    juce::Rectangle<int> getCursorReadoutBounds() const;

    float originX = 0.0f, originY = 0.0f;
    juce::Path topLabelPath;
    bool showDbReadout = true;
};
