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
} // namespace PointerPresence
