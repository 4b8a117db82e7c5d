#pragma once

#include "editor/MainMenu.h"
#include "editor/SVe_ResizingCorner.h"
#include "editor/SolvaneView.h"
#include "editor/TdSnapshotsAnimated.h"
#include "lookandfeel/SharedTindralLookAndFeel.h"
#include "params/TdParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The plug-in's editor window: the menu bar, the snapshot bar (which slides open under it) and the
    main view stacked in a design space 1250 units wide, all drawn at "SCALE FACTOR" / 1.25, with the
    resize corner in the bottom-right corner. The window is round(1000 s) wide and round(590 s) high,
    or round(680 s) while the snapshot bar is open. The bar's buttons stand for "SNAPSHOT", for the
    host too; the menu bar's snapshot label opens and closes the bar. It reports in "MOUSE OVER
    EDITOR" whether the pointer is over any part of it, also when the pointer left while a popup menu held
    the mouse (it looks again when the menu closes).

    A size given from outside (a host's frame, the standalone window's border, a window manager) becomes the scale:
    the largest at which the content fits in the size and the window stays inside its display's user area (the
    corner's rule), within 0.5..2.0. The editor's constrainer (the corner's) holds the window's aspect ratio, with
    the snapshot bar open or closed, and those limits, for the wrappers to ask; a size within two pixels of the scale's
    is taken as it is. A size off the window's shape is answered once, after the call that gave it returns, with the
    scale's size, so that the wrapper passes it on to the host; a host that gives the same size again keeps it, and
    the editor leaves it so: the content in its top-left corner, the rest in the editor's colour. Loaded as LV2,
    where most hosts take an answer as their frame's smallest size, only a size too small for the smallest scale is
    answered; any other is kept so at once. Opening the snapshot bar lowers the scale to the largest that keeps the
    window on the display where it is, and so does the window's first showing (a restored scale larger than the
    screen allows). A scale the screen held below what the size from outside fits rises when the window moves to
    where more fits (a window manager moves a maximised window after resizing it). Closing it also ends the hover
    its views wrote (over the chart, the hovered section), so the next editor opens with nothing hovered. A new
    scale closes the analyser settings window. Built by the processor's createEditor and owned by the host, which
    deletes it before the processor.

    Message thread. The frame clock (the snapshot bar's and the menu bar's animations) must outlive
    the editor.
*/
class SolvaneAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                          public TdParamsManager::AutomatableParamListener,
                                          public TdParamsManager::NonAutomatableParamListener,
                                          private juce::AsyncUpdater
{
public:
    SolvaneAudioProcessorEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager,
                                 FrameClock& clock = FrameClock::getDefault());
    ~SolvaneAudioProcessorEditor() override;

    /** Sizes the window for scale s with the snapshot bar open or closed; a scale outside 0.5..2.0 leaves the size
        alone. The corner's base size and limits (the editor's constrainer) are set only when the base height
        changes. The second flag is unused. */
    void calculatePluginHeightAndResizeIt (bool withSnapshots, bool, float scale);

    /** 85 ("SNAPSHOT") for the snapshot bar and anything inside it, -1 for the rest. */
    int getControlParameterIndex (juce::Component& c) override;

    MainMenu& getMainMenu() noexcept { return mainMenu; }
    TdSnapshotsAnimated& getSnapshotsPanel() noexcept { return snapshotsPanel; }
    SolvaneView& getMainView() noexcept { return mainView; }
    SVe_ResizingCorner& getResizeCorner() noexcept { return resizeCorner; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

    /** "SNAPSHOT" lights its button (truncated, clamped to the strip); other ids are ignored. */
    void paramValueChanged (int id, float value) override;
    /** "SCALE FACTOR" sizes and scales, and a new scale closes the analyser settings window; "SNAPSHOT VISIBLE" from
        anyone else opens or shuts the bar at once; "PopupMenuOpened" turning false (the zoom menu closed) makes
        the editor look where the pointer has gone. */
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::NonAutomatableParamListener::nonAutomatableParamValueChanged;

private:
    void selectSnapshot (int index);
    void toggleSnapshotBar();
    void relayout();
    float getScale() const;
    void closeAnalyserSettings();

    /** The window's size at scale s for the current base height. */
    juce::Rectangle<int> boundsForScale (float s) const;

    /** After a size given from outside: the scale that fits the content in it and on the display, and a correction
        of a size off the window's shape, sent once after the call that gave it. */
    void followSizeFromOutside();

    /** The largest scale within the limits at which the window, where it is, stays inside its display's user area
        (the smallest scale when not even that fits). */
    float largestScaleOnScreen() const;

    /** Lowers the scale to the largest that keeps the window, where it is, inside its display's user area; true if
        it did. */
    bool fitScaleOnScreen();
    void handleAsyncUpdate() override;

    /** The window the editor is in (its top-level component, the editor itself on a host's desktop) moved: a scale
        the screen held below what the size from outside fits rises to what fits there now. */
    void windowMoved();

    /** The first time the editor shows on a window (a peer): the scale, restored or not, is lowered to what keeps
        the window on the screen where it opens. */
    void windowShown();

    /** Hears the window the editor is in. */
    struct WindowWatch final : juce::ComponentListener
    {
        explicit WindowWatch (SolvaneAudioProcessorEditor& e) : owner (e) {}
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool) override;
        void componentVisibilityChanged (juce::Component&) override;
        SolvaneAudioProcessorEditor& owner;
    };

    /** After a popup menu closed: clears "MOUSE OVER EDITOR" when the pointer is no longer over the window. */
    void lookWhereThePointerIs();

    /** At closing: "MOUSE OVER CHART" and "MOUSE OVER FILTER" back to nothing, each written only if it is not
        there already. */
    void endTheHover();

    SolvanePluginInstance& pluginInstance;
    SolvaneParamsManager& paramsManager;

    // The process's default look-and-feel, shared by every open editor: held before the children so
    // that it outlives them, and released last so closing this editor leaves the others' look alone.
    SharedTindralLookAndFeel lookAndFeel;

    // The menu bar (toolbar, snapshot stepper, device indicator).
    MainMenu mainMenu;
    // The sliding snapshot bar, shown while open or moving.
    TdSnapshotsAnimated snapshotsPanel;
    SolvaneView mainView;
    SVe_ResizingCorner resizeCorner;

    // The base height last given to the corner; -1 so the first sizing always configures it.
    int lastBaseHeight = -1;

    // Set while the editor sizes its own window (a new scale, the snapshot bar), so resized() tells that apart from
    // a size given from outside.
    bool sizingItself = false;

    // Set while a scale taken from a size given from outside is written: the window keeps that size meanwhile.
    bool followingOutside = false;

    // The size the editor last asked its window for of its own accord (a new scale, the snapshot bar), the size it had
    // then, and whether that old size was read back once since; empty once a size from outside other than the old
    // one came. A window manager grants a resize some time after it is asked, and the window's size read back
    // meanwhile (on any configure notice, a move's) is still the old one: no size of the user's to follow.
    juce::Rectangle<int> sizeAskedFor, sizeAskedFrom;
    bool oldSizeReadBack = false;

    // Whether the pending update answers a size from outside, or asks the editor's own size again.
    bool updateAnswers = false;

    // The last size from outside answered with the scale's size: given again, the host keeps it.
    juce::Rectangle<int> sizeAnswered;

    // Set while the scale from outside is the screen's limit where the window is, below what the size fits.
    bool cappedByScreen = false;

    // The window listened to, and the peer the editor was last shown on (0: none yet).
    WindowWatch windowWatch { *this };
    juce::Component::SafePointer<juce::Component> watchedWindow;
    juce::uint32 shownOnPeer = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditor)
};
