#pragma once

#include "editor/MainMenu.h"
#include "editor/SVe_ResizingCorner.h"
#include "editor/SolvaneView.h"
#include "lookandfeel/SharedTindralLookAndFeel.h"
#include "params/TdParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The plug-in's editor window: the menu bar, the snapshot bar's place and the main view stacked in
    a design space 1250 units wide, all drawn at "SCALE FACTOR" / 1.25, with the resize corner in the
    bottom-right corner. The window is round(1000 s) wide and round(590 s) high, or round(680 s) while
    the snapshot bar is open. It reports in "MOUSE OVER EDITOR" whether the pointer is over any part
    of it. Built by the processor's createEditor and owned by the host, which deletes it before the
    processor.

    Message thread.
*/
class SolvaneAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                          private TdParamsManager::NonAutomatableParamListener
{
public:
    SolvaneAudioProcessorEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager);
    ~SolvaneAudioProcessorEditor() override;

    /** Sizes the window for scale s with the snapshot bar open or closed; a scale outside 0.5..2.0 leaves the size
        alone. The corner's base size and limits are set only when the base height changes. The second flag is
        unused. */
    void calculatePluginHeightAndResizeIt (bool withSnapshots, bool, float scale);

    /** 85 ("SNAPSHOT") for the snapshot bar and anything inside it, -1 for the rest. */
    int getControlParameterIndex (juce::Component& c) override;

    MainMenu& getMainMenu() noexcept { return mainMenu; }
    juce::Component& getSnapshotsPanel() noexcept { return snapshotsPanel; }
    SolvaneView& getMainView() noexcept { return mainView; }
    SVe_ResizingCorner& getResizeCorner() noexcept { return resizeCorner; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void setSnapshotBarOpen (bool open);
    void relayout();
    float getScale() const;

    SolvanePluginInstance& pluginInstance;
    SolvaneParamsManager& paramsManager;

    // The process's default look-and-feel, shared by every open editor: held before the children so
    // that it outlives them, and released last so closing this editor leaves the others' look alone.
    SharedTindralLookAndFeel lookAndFeel;

    // The menu bar (toolbar, snapshot stepper, device indicator).
    MainMenu mainMenu;
    // Holds the snapshot bar's place until the bar is built: an empty slot of its bounds, shown while
    // "SNAPSHOT VISIBLE" is true.
    juce::Component snapshotsPanel { "snapshot bar slot" };
    SolvaneView mainView;
    SVe_ResizingCorner resizeCorner;

    // The base height last given to the corner; -1 so the first sizing always configures it.
    int lastBaseHeight = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditor)
};
