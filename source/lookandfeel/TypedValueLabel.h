#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A value label that can be typed into: what was typed lands as soon as the keyboard focus leaves its open text
    editor for another component, exactly as Return would land it.

    A press elsewhere in the window moves the focus before the pressed control acts. JUCE's label lands the text a turn
    of the message loop later, after whatever the press went on to do: a switch of the unit's memory, the snapshot or
    the channel shown, or a load, would take the value in place of the one it was typed for, or drop it with the
    field. While the field holds the window's input, the press lands it through that hold; this covers a field whose
    hold was taken away. The text waits, as JUCE has it wait, while the focus is still inside (the window left for
    another program), while another field takes the focus, while a modal component stands in front, and while the label
    is out of sight (its closer drops it then).

    Message thread only. */
class TypedValueLabel : public juce::Label
{
public:
    using juce::Label::Label;

    /** What becomes of the text in the open editor when the focus leaves it. */
    enum class WhenFocusLeaves
    {
        waits,   // stays in the open editor
        lands,   // as Return lands it
        dropped  // as Escape drops it
    };

    /** The decision, for a label whose editor is open. */
    static WhenFocusLeaves decide (bool focusStillInside, bool focusWithAnotherField, bool blockedByAModal,
                                   bool outOfSight, bool lossOfFocusDiscards) noexcept;

    /** Whether the press that is going down inside `pressedIn` has to take the focus from the open field that holds
        it, for the field to decide what becomes of its text before the press acts.

        A press on a component that wants no focus moves it only up to the first parent holding the focused field:
        JUCE stops looking there, and a press inside that parent (another control of the same view) would leave the
        field open while the press switches what it stands for. The window's root asks this as JUCE looks for a
        component to focus, and takes the focus itself when it is true. A press on another value field counts as the
        focus going to that field (a double-click opens it); the field's own presses never ask. False for anything
        but a press of the pointer, and when no value label's editor holds the focus. */
    static bool pressTakesTheFocus (const juce::Component& pressedIn);

protected:
    void focusOfChildComponentChanged (FocusChangeType cause) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypedValueLabel)
};
