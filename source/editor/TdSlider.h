#pragma once

#include "editor/Td_ComponentWithHint.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's knob base: a rotary slider dragged vertically, without a text box, that jumps to
    its double-click return value (0 unless set) while the reset modifier is held during a click,
    a drag or a wheel turn. Letting the modifier go during a drag lets the drag go on normally.
    A double-click does nothing here; subclasses decide what it opens.

    The reset modifier is Alt in every plug-in format and in the standalone app, so the gesture is
    the same everywhere the product runs.

    Shift swaps to velocity-sensitive dragging (sensitivity 1, threshold 1, offset 0); velocity
    mode itself stays off, so a plain drag is absolute.

    Message thread only. */
class TdSlider : public Td_ComponentWithHint<juce::Slider>
{
public:
    TdSlider();
    ~TdSlider() override;

    /** The modifier flags that reset the value while held. */
    int getResetModifierMask() const noexcept { return resetModifierMask; }

    /** True while the reset modifier accompanies the current mouse action. */
    bool isResetModifierDown() const noexcept { return resetModifierDown; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

protected:
    /** Ends a drag still open, through onDragEnd, and drops the three drag callbacks. juce::Slider ends an open drag
        from its own destructor, when a subclass's members and listener bases are gone: a subclass whose callbacks
        or Slider::Listener reach into it unhooks its listener and calls this first thing in its destructor. */
    void endDragAndUnhook();

    void startedDragging() override;
    void stoppedDragging() override;

private:
    void latchResetModifier (const juce::ModifierKeys& mods) noexcept;

    bool resetModifierDown = false;
    bool dragOpen = false;
    int resetModifierMask = juce::ModifierKeys::altModifier;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdSlider)
};
