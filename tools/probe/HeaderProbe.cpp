// The editor's header strip alone: engage, channel mode, channel, focus, signature and output.
//     solvanor_probe --component header --size 1250x100 --background ff292a30 --png header.png

#include "ProbeRegistry.h"

#include <editor/HeaderPanelView.h>
#include <processor/SolvanePluginInstance.h>

static const probe::Registration header { "header", [] (probe::Context& c) -> std::unique_ptr<juce::Component>
{
    return std::make_unique<HeaderPanelView> (c.manager);
} };
