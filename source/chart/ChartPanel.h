#pragma once

#include "graph/AuditionGraphNode.h"
#include "graph/GraphRootComponent.h"
#include "graph/TdMouseWheelWaitableEvent.h"
#include "lookandfeel/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ChannelGraphNode;
class ChartHandle;
class ChartTextBox;
class HandleValueTextBox;
class SolvaneParamsManager;

/** The surface over the response chart and the only component that takes the chart's mouse
    events: nothing drawn on the chart intercepts clicks, so this panel decides for every event
    which section's handle it belongs to and hands it on.

    It owns the curve tree of both channels (through its root), the two audition overlays and the
    wheel bracket that turns wheel bursts on a value box into one gesture: one host gesture on the
    field's parameter from the burst's first event to its end. The hovered section is
    the handle of the shown channel nearest to the mouse within 200 px (ties to the lower section
    bit), unless the mouse rests on the hovered section's value box or a wheel burst runs.

    It publishes, with no source: the cursor ("CHART CURSOR XY COORD"), the hovered section
    ("MOUSE OVER FILTER"), the pressed section ("MOUSE DRAG FILTER", kept after the release) and
    whether the mouse is over the chart ("MOUSE OVER CHART"). While a value field's text editor is
    open only the cursor goes out. Leaving the chart ends a wheel burst on a value box. Once an
    editor closes or a burst ends, the hover follows where the pointer is: off the chart, a leave
    held back goes out then; on it, the section under it is published again where the filter boxes
    (which write the same id) wrote over it meanwhile.

    Registrations: the root hears "MOUSE OVER EDITOR", "MOUSE OVER FILTER", "MOUSE DRAG FILTER" and
    "GRAPH SCALE" (called back at once) and ENGAGE L and R; the destructor removes exactly those.

    Message thread only.
*/
class ChartPanel : public juce::Component
{
public:
    /** The clock drives the root's fades, the overlays' and the handles' hold timers (the display's by default). */
    explicit ChartPanel (SolvaneParamsManager& manager, FrameClock& clock = FrameClock::getDefault());
    ~ChartPanel() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;
    void resized() override;

    /** The chart's frequency axis, on the root (its whole tree) and on both overlays. */
    void setChartFrequencyRange (juce::Range<float> hertz);

    GraphRootComponent& getRoot() noexcept { return root; }
    AuditionGraphNode& getOverlay (int channel) { return *overlays[(size_t) channel]; }
    TdMouseWheelWaitableEvent& getWheelBracket() noexcept { return wheelBracket; }

    /** The channel node shown now, or null. */
    ChannelGraphNode* getShownChannel() const noexcept;

    /** The handle of a section of the shown channel, or null (lookups never add entries). */
    ChartHandle* findHandle (int section) const;

    int getHoveredSection() const noexcept { return hoveredSection; }
    ChartHandle* getHoveredHandle() const noexcept { return hoveredHandle; }

    /** The handle a press went to, on it or on its value box, until that press's release; null
        when no press runs. The release ends the press on this handle whatever the chart shows by
        then.
    */
    ChartHandle* getPressedHandle() const noexcept { return pressedHandle; }
    bool isWheelGestureActive() const noexcept { return wheelGestureActive; }
    bool isOverValueBox() const noexcept { return overValueBox; }
    bool isOverEngageButton() const noexcept { return overEngageButton; }

    /** Whether a value field of the shown channel's sections has its text editor open. */
    bool isValueEditorOpen() const;

    static constexpr int noSection = 0x400000;
    static constexpr float hoverRadius = 200.0f;

protected:
    /** Whether the pointer is over the panel or a child, or dragging from it (JUCE's view of the
        desktop's mouse; tests without a window say so themselves).
    */
    virtual bool isPointerOverOrDragging() const { return isMouseOverOrDragging (true); }

private:
    void publishCursor (juce::Point<float> p);
    void publishHovered();
    void selectHover (juce::Point<float> p);
    int nearestSection (juce::Point<float> p) const;
    bool isOnHoveredValueBox (juce::Point<float> p);
    void refreshValueBoxHover (ChartHandle& handle, juce::Point<int> p);
    void refreshValueBoxHover (ChartHandle& handle);
    void wheelEnded();
    void endWheelFieldGesture();
    void followPointer();
    void publishExit();
    void valueEditorClosed();
    void endPress (const juce::MouseEvent& e);

    SolvaneParamsManager& manager;
    int hoveredSection = noSection;
    ChartHandle* hoveredHandle = nullptr;
    ChartHandle* pressedHandle = nullptr;
    GraphRootComponent root;
    std::array<std::unique_ptr<AuditionGraphNode>, 2> overlays;
    TdMouseWheelWaitableEvent wheelBracket { 1000 };
    bool mouseInside = false;
    bool wheelGestureActive = false;
    bool overEngageButton = false;
    bool overValueBox = false;

    // Set when a value field's editor closes: it held the pointer while open, so the hover may lie where typing
    // began. The next move or press looks again.
    bool hoverMayBeStale = false;

    // The value field whose wheel burst holds a gesture open, until the burst ends.
    HandleValueTextBox* wheelField = nullptr;

    // The last pointer position seen on the chart, for the search once a wheel burst or an editor ends.
    juce::Point<float> lastPointer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartPanel)
};
