#include "lookandfeel/TypingOnlyFocus.h"

namespace
{
void keepOff (juce::Component& c)
{
    if (dynamic_cast<juce::TextEditor*> (&c) == nullptr)
        c.setWantsKeyboardFocus (false);

    for (auto* child : c.getChildren())
        keepOff (*child);
}
} // namespace

void TypingOnlyFocus::applyTo (juce::Component& root)
{
    for (auto* child : root.getChildren())
        keepOff (*child);

    root.setWantsKeyboardFocus (true);
}
