#include "lookandfeel/HiddenEditorCloser.h"

HiddenEditorCloser::HiddenEditorCloser (juce::Label& l)
    : juce::ComponentMovementWatcher (&l), label (l)
{
}

bool HiddenEditorCloser::isOutOfSight() const
{
    // Hidden up to its window; a minimised window hides nothing a user has to look for again.
    for (const juce::Component* c = &label; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return true;
    return false;
}

void HiddenEditorCloser::componentVisibilityChanged()
{
    if (label.isBeingEdited() && isOutOfSight())
        label.hideEditor (true);
}
