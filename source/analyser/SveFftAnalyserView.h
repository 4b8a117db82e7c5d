#pragma once

#include "SveFftRuller.h"
#include "TdFftChartBuilder.h"
#include "lookandfeel/CachedPathFill.h"
#include "lookandfeel/LeftToRightPathFill.h"
#include "lookandfeel/DisplayFrameAttachment.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class SolvaneParamsManager;
class TdFftProcessor;

/** The spectrum behind the response curves: follows the analyser's settings and the chart's mouse
    state, runs the engine's display step once per display frame, and paints the background, the
    input and output curves and the dB labels. The chart panel lays it exactly over the chart
    surface and paints the ruler's top label and cursor readout over everything.

    A frame asks for a repaint only when the curves it built differ from the ones shown (a new
    spectrum, a curve still rising or falling, a curve switched on or off): once every curve rests,
    frames paint nothing until something changes.

    Frames come from a DisplayFrameAttachment on the given clock (the display's frames by default).

    Message thread only. */
class SveFftAnalyserView : public juce::Component,
                           public TdParamsManager::NonAutomatableParamListener
{
public:
    SveFftAnalyserView (TdFftProcessor& engine, SolvaneParamsManager& manager,
                        FrameClock& clock = FrameClock::getDefault());
    ~SveFftAnalyserView() override;

    /** Starts (from empty curves) or stops the per-frame step. */
    void updateVBlankAttachment (bool attach);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    bool isFrameCallbackAttached() const noexcept { return vblankAttachment != nullptr; }

    /** What lies along the chart's left and bottom edges in the parent (axis labels, buttons), for the cursor
        readout to keep clear of, besides this view's own level labels. */
    void keepReadoutClearOf (juce::Rectangle<float> alongLeft, juce::Rectangle<float> alongBottom);

    /** Whether the last display frame asked for a repaint. */
    bool didLastFrameRepaint() const noexcept { return lastFrameRepainted; }

    /** The ids followed, in the order they are registered. */
    static const std::vector<int>& followedIds();

    TdFftChartBuilder chartBuilder;
    SolvaneParamsManager& paramsManager;
    std::unique_ptr<DisplayFrameAttachment> vblankAttachment;
    SveFftRuller ruler;
    bool mouseOverChart = false;
    float cursorX = 0.0f, cursorY = 0.0f;
    juce::Colour backgroundColour;
    juce::Colour inputFillColour { 0xbf3c323c }, inputLineColour { 0xbf463c46 };
    juce::Colour outputFillColour { 0x595a505a }, outputLineColour { 0xcc969696 };
    float inputLineWidth = 0.6f, outputLineWidth = 1.0f;
    juce::Range<float> cursorRangeX, cursorRangeY;

private:
    void onDisplayFrame();
    juce::RectangleList<int> takeMovedCurves();
    void applyResolution (const juce::var& value);
    void applyZoom (const juce::var& value);
    void applyRoute (int route);
    void applyCursor (const juce::var& value);
    void switchAnalyser();
    void updateReadout();
    void updateLabels();
    static juce::Image makeBubble (float w, float h);

    FrameClock& frameClock;
    CachedPathFill rulerTextFill;   // the ruler's labels, scan-converted while they stay
    // Kept whole for repaints with no new spectrum, scan-converted in parts for a repaint where it moved.
    std::array<LeftToRightPathFill, 2> curveFills, curveStrokes;

    // The curves as last asked to be shown (empty when not shown), to tell a moving frame from a still one.
    std::array<juce::Path, 2> shownPaths;
    bool lastFrameRepainted = false;

    // What the cursor readout keeps clear of in the parent, as its owner last said.
    juce::Rectangle<float> parentLabelsAlongLeft, parentLabelsAlongBottom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftAnalyserView)
};
