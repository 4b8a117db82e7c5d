#pragma once

#include "analyser/SveFftAnalyserView.h"
#include "chart/ChartBackground.h"
#include "chart/ChartPanel.h"
#include "chart/IOMeterPanel.h"
#include "chart/ZoomButton.h"
#include "lookandfeel/CachedPathFill.h"
#include "lookandfeel/TdGradientMaskComponent.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SolvaneParamsManager;
class SolvanePluginInstance;

/** The chart area of the editor's main view, at fixed positions in its own pixels: the level
    meter columns at both ends, the grid, the spectrum behind the grid, the response chart with
    both channels' curves, handles and value boxes, a fade over the chart's edges and the
    graph-scale button above everything.

    It routes "LEVEL METER TYPE" and the level ids of that type to the meter columns (only the
    eight ids of the current type are registered), "GRAPH SCALE" to the grid, and keeps
    "ANALYSER ON/OFF" for the analyser's top label, which it paints over all children together
    with the cursor readout.

    Registrations: the view for "LEVEL METER TYPE", "GRAPH SCALE" and "ANALYSER ON/OFF" and the
    current level group, the zoom button for "GRAPH SCALE", all called back at once; the destructor removes all of them before any child goes, and the
    analyser view (with its thread) goes before the curve tree.

    Message thread only.
*/
class ChartPanelView : public juce::Component,
                       public TdParamsManager::NonAutomatableParamListener
{
public:
    /** The clock drives the curve fades and the analyser's frames (the display's by default). */
    ChartPanelView (SolvanePluginInstance& processor, SolvaneParamsManager& params,
                    FrameClock& clock = FrameClock::getDefault());
    ~ChartPanelView() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    ChartPanel& getChartPanel() noexcept { return chartPanel; }
    IOMeterPanel& getMeter (int index) { return *meters[index]; }
    ChartBackground& getBackground() noexcept { return background; }
    SveFftAnalyserView& getAnalyserView() noexcept { return analyserView; }
    TdGradientMaskComponent& getGradientMask() noexcept { return gradientMask; }
    ZoomButton& getZoomButton() noexcept { return zoomButton; }
    bool isAnalyserOn() const noexcept { return analyserOn; }

    /** 0 while the peak level ids are registered, 1 for the RMS ones. */
    int getRegisteredLevelGroup() const noexcept { return levelGroup; }

    /** The fixed layout, in the view's pixels. */
    static inline const juce::Rectangle<int> backgroundBounds { 78, 0, 1095, 418 };
    static inline const juce::Rectangle<int> inputMeterBounds { 0, 0, 78, 432 };
    static inline const juce::Rectangle<int> outputMeterBounds { 1173, 0, 78, 432 };
    static inline const juce::Rectangle<int> chartBounds { 120, 15, 1038, 379 };
    static constexpr int zoomButtonX = 89, zoomButtonWidth = 38, zoomButtonHeight = 28;
    static constexpr int edgeFadeWidth = 15;

private:
    void listenToLevelGroup (int group);
    void stopListeningToLevels();
    void showLevel (int id, const juce::var& value);
    void keepOnTop (juce::Component& c);
    bool isPartOfTheChart (const juce::Component& child) const;

    SolvaneParamsManager& manager;
    ChartPanel chartPanel;
    juce::OwnedArray<IOMeterPanel> meters;
    ChartBackground background;
    SveFftAnalyserView analyserView;
    TdGradientMaskComponent gradientMask;
    bool analyserOn = false;
    SveFftRuller* analyserRuler = nullptr;
    CachedPathFill topLabelFill;   // the analyser's top labels, scan-converted while they stay
    ZoomButton zoomButton;
    int levelGroup = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartPanelView)
};
