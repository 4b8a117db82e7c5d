#include "ProbeRegistry.h"

#include <editor/ParamsPanelView.h>

// The strip of filter boxes under the chart; its design size is 1250 x 165.
static const probe::Registration params { "params", [] (probe::Context& c) -> std::unique_ptr<juce::Component>
{
    return std::make_unique<ParamsPanelView> (c.manager);
} };
