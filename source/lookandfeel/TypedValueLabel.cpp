/*
 * Settles what happens to the text typed into a value label when the keyboard focus leaves its
 * open editor: the text waits, lands as on Return, or is dropped as on Escape. decide holds the
 * rule. focusOfChildComponentChanged applies it once the focus has moved. pressTakesTheFocus
 * applies it earlier, while a pointer press looks for a component to focus, so the root can take
 * the focus before the pressed control acts.
 */
#include "lookandfeel/TypedValueLabel.h"

#include "lookandfeel/HiddenEditorCloser.h"

TypedValueLabel::WhenFocusLeaves TypedValueLabel::decide (bool focusStillInside, bool focusWithAnotherField,
                                                          bool blockedByAModal, bool outOfSight,
                                                          bool lossOfFocusDiscards) noexcept
{
    // Any reason to wait overrides the discard setting: a label that discards on focus loss still
    // keeps its text while a modal is in front.
    if (focusStillInside || focusWithAnotherField || blockedByAModal || outOfSight)
        return WhenFocusLeaves::waits;

    return lossOfFocusDiscards ? WhenFocusLeaves::dropped : WhenFocusLeaves::lands;
}

bool TypedValueLabel::pressTakesTheFocus (const juce::Component& pressedIn)
{
    auto* editor = dynamic_cast<juce::TextEditor*> (getCurrentlyFocusedComponent());
    auto* label = editor != nullptr ? editor->findParentComponentOfClass<TypedValueLabel>() : nullptr;

    if (label == nullptr || label->getCurrentTextEditor() != editor || pressedIn.isParentOf (editor))
        return false;

    // The component a pointer is going down on, inside the component JUCE asks about.
    juce::Component* pressed = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    // Only pointers being pressed are scanned, so a focus change from the keyboard finds none and
    // returns false at the next check.
    for (int i = 0; i < desktop.getNumDraggingMouseSources() && pressed == nullptr; ++i)
        if (auto* under = desktop.getDraggingMouseSource (i)->getComponentUnderMouse())
            if (under == &pressedIn || pressedIn.isParentOf (under))
                pressed = under;

    if (pressed == nullptr || pressed == label || label->isParentOf (pressed))
        return false;

    const auto onAnotherField = dynamic_cast<TypedValueLabel*> (pressed) != nullptr
                                || pressed->findParentComponentOfClass<TypedValueLabel>() != nullptr;

    // focusStillInside is false because the pressed component lies outside the label.
    return decide (false, onAnotherField, label->isCurrentlyBlockedByAnotherModalComponent(),
                   HiddenEditorCloser::isOutOfSight (*label), label->doesLossOfFocusDiscardChanges())
           != WhenFocusLeaves::waits;
}

void TypedValueLabel::focusOfChildComponentChanged (FocusChangeType cause)
{
    juce::Label::focusOfChildComponentChanged (cause);

    auto* editor = getCurrentTextEditor();

    if (editor == nullptr)
        return;

    // Called as the focus leaves the editor, before the component it went to hears of the press that moved it.
    const auto withAnotherField = dynamic_cast<juce::TextEditor*> (getCurrentlyFocusedComponent()) != nullptr;

    switch (decide (hasKeyboardFocus (true), withAnotherField, isCurrentlyBlockedByAnotherModalComponent(),
                    HiddenEditorCloser::isOutOfSight (*this), doesLossOfFocusDiscardChanges()))
    {
        case WhenFocusLeaves::waits:   break;
        case WhenFocusLeaves::lands:   textEditorReturnKeyPressed (*editor); break;
        case WhenFocusLeaves::dropped: textEditorEscapeKeyPressed (*editor); break;
    }
}
