#include "lookandfeel/TypingOnlyFocus.h"

#include "lookandfeel/TypedValueLabel.h"

namespace
{
/** JUCE's peer turns a Tab nothing used into a move of the focus to the focused component's sibling and
    reports the key used, so a host would never see Tab while the root holds the focus. When no value is
    typed the root lets the focus go first: the peer then has nothing to move, and Tab and Shift+Tab go on
    like every other key. The next click in the window hands the focus back to the root.

    While a value is typed, Tab and Shift+Tab confirm it and close its field, as the peer's move of the focus
    to the root did in every window that holds the root (a plug-in wrapper's, the standalone's); done here, a
    root that is a window of its own behaves alike. */
class TabGoesOn final : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component* root) override
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (! key.isKeyCode (juce::KeyPress::tabKey) || focused == nullptr || ! root->hasKeyboardFocus (true))
            return false;

        if (dynamic_cast<juce::TextEditor*> (focused) != nullptr)
        {
            // The label confirms what was typed when its text editor loses the focus, as on Return.
            root->grabKeyboardFocus();
            return true;
        }

        focused->giveAwayKeyboardFocus();
        return false;
    }
};

/** JUCE asks it, as a press looks for a component to focus, about the pressed component and each parent up to one
    that holds the focused component or wants the focus. */
class PressLandsTypedValue final : public juce::ComponentTraverser
{
public:
    explicit PressLandsTypedValue (juce::Component& r) : root (r) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (parent != nullptr && TypedValueLabel::pressTakesTheFocus (*parent))
            return &root;
        return keyboard.getDefaultComponent (parent);
    }

    juce::Component* getNextComponent (juce::Component* c) override { return keyboard.getNextComponent (c); }
    juce::Component* getPreviousComponent (juce::Component* c) override { return keyboard.getPreviousComponent (c); }
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        return keyboard.getAllComponents (parent);
    }

private:
    juce::Component& root;
    juce::KeyboardFocusTraverser keyboard;
};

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

    // Stateless and shared by every root; a root lists it once however often it is applied.
    static TabGoesOn tabGoesOn;
    root.addKeyListener (&tabGoesOn);
}

std::unique_ptr<juce::ComponentTraverser> TypingOnlyFocus::createTraverser (juce::Component& root)
{
    return std::make_unique<PressLandsTypedValue> (root);
}
