#include "ProbeRegistry.h"

#include <editor/MainMenu.h>
#include <editor/TdSnapshotsAnimated.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

// The menu bar as the editor shows it (design size 1250 x 31).
static const probe::Registration menuBar { "menubar", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<MainMenu> (c.manager, c.instance));
} };

// The snapshot strip open, the current snapshot ("SNAPSHOT") selected (design size 1250 x 112).
static const probe::Registration snapshots { "snapshots", [] (probe::Context& c)
{
    auto container = std::make_unique<TdSnapshotsAnimated>();
    container->setShouldBeOpened (true, false);
    const auto selected = juce::jlimit (0, 31, (int) c.manager.getParamValue (ParamData::snapshotParamId));
    container->getSnapshots().getButton (selected).setToggleState (true, juce::dontSendNotification);
    return std::unique_ptr<juce::Component> (std::move (container));
} };
