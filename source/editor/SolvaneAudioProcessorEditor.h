#pragma once

#include "editor/EditorSizeRule.h"
#include "editor/MainMenu.h"
#include "editor/SVe_ResizingCorner.h"
#include "editor/SolvaneView.h"
#include "editor/TdSnapshotsAnimated.h"
#include "editor/WindowManagerState.h"
#include "lookandfeel/SharedTindralLookAndFeel.h"
#include "params/TdParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The plug-in's editor window: the menu bar, the snapshot bar (which slides open under it) and the
    main view stacked in a design space 1250 units wide, all drawn at the scale shown / 1.25, with the
    resize corner in the bottom-right corner. Sized by itself for scale s, the window is round(1000 s) wide
    and round(590 s) high, or round(680 s) while the snapshot bar is open. The bar's buttons stand for "SNAPSHOT", for the
    host too; the menu bar's snapshot label opens and closes the bar. It reports in "MOUSE OVER
    EDITOR" whether the pointer is over any part of it, also when the pointer left while a popup menu held
    the mouse (it looks again when the menu closes).

    The chosen scale is "SCALE FACTOR" (the corner, the size menu, a state, a frame the user dragged); the scale
    shown is what EditorSizeRule makes of it with the window's size and the screen's room where the window stands, and
    is never written back: a window manager's sizes, the screen's limit, the snapshot bar and the first showing
    leave the chosen scale as it was. A size given from outside (a host's frame, the standalone window's border, a
    window manager) is decided by the same rule; its answer, if any, is sent once after the call that gave the size
    returns, and dropped when a newer size came meanwhile. A window moved to where more fits shows more, up to what its
    size or the chosen scale holds. Closing the editor also ends the hover its views wrote (over the chart, the
    hovered section), so the next editor opens with nothing hovered. A new scale shown closes the analyser settings
    window. Built by the processor's createEditor and owned by the host, which deletes it before the processor.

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

    /** Sizes the window for the chosen scale s with the snapshot bar open or closed, shown as large as the screen
        where the window stands holds; a scale outside 0.5..2.0 leaves the size alone. The corner's base size and
        limits (the editor's constrainer) are set only when the base height changes. The second flag is unused. */
    void calculatePluginHeightAndResizeIt (bool withSnapshots, bool, float scale);

    /** 85 ("SNAPSHOT") for the snapshot bar and anything inside it, -1 for the rest. */
    int getControlParameterIndex (juce::Component& c) override;

    MainMenu& getMainMenu() noexcept { return mainMenu; }
    TdSnapshotsAnimated& getSnapshotsPanel() noexcept { return snapshotsPanel; }
    SolvaneView& getMainView() noexcept { return mainView; }
    SVe_ResizingCorner& getResizeCorner() noexcept { return resizeCorner; }

    /** The scale the content is drawn at (0 before the first sizing). */
    float getShownScale() const noexcept { return shownScale; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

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

    EditorSizeRule::Format format() const;

    /** The largest scale at which the window, where it is, stays inside its display's user area. */
    float screenRoom() const;

    /** The editor's own size for the chosen scale, with the bar as it is now. */
    void sizeItself();

    /** Draws the content at scale s and puts the corner in the window's corner. */
    void show (float s);
    // the menu bar, the snapshot bar and the main view drawn at scale s, the window's size left as it is
    void scaleChildren (float s);
    void placeCorner();

    /** The size rule's decision for a size given from outside, and taking it (the chosen scale a frame the user
        dragged wrote, the scale shown, the answer sent after the call). */
    EditorSizeRule::Given givenFor (juce::Point<int> size) const;
    EditorSizeRule::Decision decideFor (juce::Point<int> size) const;
    void take (const EditorSizeRule::Decision& d, juce::Point<int> size);
    void followSizeFromOutside();

    void handleAsyncUpdate() override;

    /** The window the editor is in (its top-level component, the editor itself on a host's desktop) moved: the scale
        shown rises to what fits there now. */
    void windowMoved();

    /** The window manager changed what it says of the standalone window (maximised, fullscreen), whether or not its
        bounds changed: the size in force decided again in the new state. */
    void windowStateChanged();

    /** The first time the editor shows on a window (a peer): the chosen scale, shown as large as the screen where the
        window opens holds. */
    void windowShown();

    /** What the rule makes of the window's event, done. */
    void follow (EditorSizeRule::WindowEvent event);

    /** Hears the window the editor is in. */
    struct WindowWatch final : juce::ComponentListener
    {
        explicit WindowWatch (SolvaneAudioProcessorEditor& e) : owner (e) {}
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool) override;
        void componentVisibilityChanged (juce::Component&) override;
        SolvaneAudioProcessorEditor& owner;
    };

    /** The standalone window's border, dragged by the user: the window's constrainer while the editor is in it. Only
        JUCE's resizable border calls resizeStart and resizeEnd, around its press; a size checked between them is
        that drag's. It chooses the scale the rule makes of the drag and puts the window at that scale's size, the
        edges not dragged where they were. Any other check (the window sizing itself) is the window's own
        constrainer's. */
    struct BorderDrag final : juce::ComponentBoundsConstrainer
    {
        explicit BorderDrag (SolvaneAudioProcessorEditor& e) : owner (e) {}
        void attachTo (juce::Component* topLevel);
        void detach();
        void resizeStart() override { dragging = true; }
        void resizeEnd() override { dragging = false; }
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                          bool top, bool left, bool bottom, bool right) override;
        void applyBoundsToComponent (juce::Component& window, juce::Rectangle<int> bounds) override;

        SolvaneAudioProcessorEditor& owner;
        juce::Component::SafePointer<juce::ResizableWindow> window;
        juce::ComponentBoundsConstrainer* windowsOwn = nullptr;
        bool dragging = false;
        // The scale the drag's last check chose (0: the check was not a drag's).
        float chosen = 0.0f;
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

    // Set while the editor sizes its own window (a new scale, the snapshot bar, an answer), so resized() tells that
    // apart from a size given from outside.
    bool sizingItself = false;

    // Set while the chosen scale a frame the user dragged is written: the editor shows it already.
    bool followingOutside = false;

    // The scale drawn now.
    float shownScale = 0.0f;

    // The size from outside in force (0 x 0 while the editor's own size is), and the size last answered while no other
    // size came since: given again, the host or window manager keeps it.
    juce::Point<int> givenSize, lastAnswered;
    // What the window manager said of the window when that answer was decided: in another state it no longer stands.
    EditorSizeRule::WindowState lastAnsweredIn;

    // The answer waiting to be sent: the size it answers (0 x 0: none), the size asked and the scale shown then.
    juce::Point<int> answerFor, answerSize;
    float answerShown = 0.0f;
    EditorSizeRule::WindowState answerIn;

    // The window listened to, and the peer the editor was last shown on (0: none yet).
    WindowWatch windowWatch { *this };
    // The standalone window's state as the window manager marks it, heard also when its bounds stay.
    WindowManagerStateWatch stateWatch { [this] { windowStateChanged(); } };
    juce::Component::SafePointer<juce::Component> watchedWindow;
    juce::uint32 shownOnPeer = 0;

    BorderDrag borderDrag { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditor)
};
