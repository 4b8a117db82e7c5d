#pragma once

#include "CursorReadoutPlacement.h"
#include "TdFftRuller.h"

/** The analyser's ruler: dB labels only (no frequency labels, no lines), the top label in the
    parent's coordinates for the chart panel to paint over its children, and the cursor readout,
    also in the parent's coordinates: the frequency bubble always, the level bubble only while the
    analyser is on, both placed by readoutPlacement (which the owner keeps up to date) so that they
    stay inside the chart and clear of its axis labels.

    Message thread only. */
class SveFftRuller : public TdFftRuller
{
public:
    SveFftRuller();

    void setChartRulerBounds (const int& x, const int& y, const int& width, const int& height) override;
    void updateTextPath (juce::Path& path) override;
    void updateLinesPath (juce::Path& path) override;
    void updateCoursorTextPath (juce::Path& path) override;

    /** Where drawRullerOnlyCursor draws, in the coordinates it draws in; empty while the readout is hidden. */
    juce::Rectangle<int> getCursorReadoutBounds() const;

    /** The right edge of the level labels' column, in the parent's coordinates. */
    float getLevelLabelsRight() const noexcept;

    float originX = 0.0f, originY = 0.0f;
    juce::Path topLabelPath;
    bool showDbReadout = true;
    CursorReadoutPlacement readoutPlacement;   // in the parent's coordinates

protected:
    void placeCursorReadout() override;
};
