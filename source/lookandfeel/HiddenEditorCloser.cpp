/*
 * Watches a label and its parents for visibility changes, and drops an open edit once the label or
 * any ancestor becomes hidden.
 */
#include "lookandfeel/HiddenEditorCloser.h"

HiddenEditorCloser::HiddenEditorCloser (juce::Label& l)
    : juce::ComponentMovementWatcher (&l), label (l)
{
}

bool HiddenEditorCloser::isOutOfSight (const juce::Component& component)
{
    for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return true;
    return false;
}

void HiddenEditorCloser::componentVisibilityChanged()
{
    if (label.isBeingEdited() && isOutOfSight (label))
        label.hideEditor (true);
}
