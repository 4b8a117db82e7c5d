#include "ProbeRegistry.h"

#include <editor/HeaderComponent.h>

// A titled header section with no children, as the output section's box.
static const probe::Registration headerSection { "header-section", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<HeaderComponent> ("OUTPUT", c.manager));
} };
