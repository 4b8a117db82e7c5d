#include "lookandfeel/TypedValueLabel.h"

#include "lookandfeel/HiddenEditorCloser.h"

TypedValueLabel::WhenFocusLeaves TypedValueLabel::decide (bool focusStillInside, bool focusWithAnotherField,
                                                          bool blockedByAModal, bool outOfSight,
                                                          bool lossOfFocusDiscards) noexcept
{
    if (focusStillInside || focusWithAnotherField || blockedByAModal || outOfSight)
        return WhenFocusLeaves::waits;

    return lossOfFocusDiscards ? WhenFocusLeaves::dropped : WhenFocusLeaves::lands;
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
