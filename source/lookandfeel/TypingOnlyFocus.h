#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Keeps keyboard focus off a window's controls. Buttons, knobs, sliders and value labels inside a window's root
    never want keyboard focus, so keys a host uses (space, Return) are never taken by a control clicked minutes ago.
    The root wants it instead: a click anywhere in the window, and a text editor closing, hand focus to the root,
    which uses no key and lets every one pass on, while the window itself still takes the keyboard (popup menus stay
    open only while one of the process's windows has it). Only the text editor a value label opens takes focus
    from the root, while it is being typed into. Tab and Shift+Tab, which JUCE would turn into a move of the focus,
    go on too: when nothing is typed the root lets the focus go before the window's peer could move it.

    Apply it to a window's root once its children are built; components added later need it again.
    Message thread. */
namespace TypingOnlyFocus
{
/** Makes root want keyboard focus and every component inside it, text editors excepted, not want it, and lets
    Tab pass through root. */
void applyTo (juce::Component& root);

/** The traverser root returns from createKeyboardFocusTraverser(): JUCE's own, except that a press anywhere in the
    window that has to land an open value field first (TypedValueLabel::pressTakesTheFocus) hands the focus to root,
    also when the press lies inside a parent of the field. */
std::unique_ptr<juce::ComponentTraverser> createTraverser (juce::Component& root);
} // namespace TypingOnlyFocus
