#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A component that tells an owner when the mouse enters or leaves it, so the owner can show a
    hint for it. The component's own enter and exit handling runs first.

    Message thread only. */
template <typename ComponentType>
class Td_ComponentWithHint : public ComponentType
{
public:
    using ComponentType::ComponentType;

    /** Called with true on mouse enter and false on mouse exit; empty unless an owner sets it. */
    std::function<void (bool)> onHint;

    void mouseEnter (const juce::MouseEvent& e) override
    {
        ComponentType::mouseEnter (e);

        if (onHint)
            onHint (true);
    }

    void mouseExit (const juce::MouseEvent& e) override
    {
        ComponentType::mouseExit (e);

        if (onHint)
            onHint (false);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (Td_ComponentWithHint)
};
