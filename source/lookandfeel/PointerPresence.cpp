#include "PointerPresence.h"

namespace PointerPresence
{
bool hasLeft (const juce::Component& c)
{
    if (c.getPeer() == nullptr || ! c.isShowing())
        return false;

    // The component in front at the pointer's last place, across every window of the process.
    auto& desktop = juce::Desktop::getInstance();
    const auto* under = desktop.findComponentAt (desktop.getMainMouseSource().getScreenPosition().roundToInt());
    return under != &c && ! c.isParentOf (under);
}

bool anotherWindowIsAt (const juce::Component& c, juce::Point<float> screenPosition)
{
    if (c.getPeer() == nullptr || ! c.isShowing())
        return false;

    const auto* under = juce::Desktop::getInstance().findComponentAt (screenPosition.roundToInt());
    return under != nullptr && under->getTopLevelComponent() != c.getTopLevelComponent();
}
} // namespace PointerPresence
