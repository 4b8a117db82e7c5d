#include "ProbeRegistry.h"

#include <editor/DeviceComponent.h>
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

namespace
{
/** The device selector's rows as the popup menu stacks them (37 high), over the menu's background: this
    instance's unit, a free one, one another instance holds and one whose serial number is unread. */
class DeviceRowsView : public juce::Component
{
public:
    DeviceRowsView()
    {
        const std::tuple<juce::int64, bool, bool> rows[] = { { 1234, true, true }, { 42, true, false },
                                                              { 5678, false, true }, { -1, false, false } };

        for (auto [serial, available, connected] : rows)
            addAndMakeVisible (items.add (new DeviceComponent (serial, available, connected, &lookAndFeel)));
    }

    ~DeviceRowsView() override { items.clear(); }

    void paint (juce::Graphics& g) override
    {
        lookAndFeel.itemCount = items.size();
        lookAndFeel.drawPopupMenuBackground (g, getWidth(), getHeight());
    }

    void resized() override
    {
        for (int i = 0; i < items.size(); ++i)
            items[i]->setBounds (0, 37 * i, getWidth(), 37);
    }

private:
    TDPopupMenu_LAF lookAndFeel;
    juce::OwnedArray<DeviceComponent> items;
};
} // namespace

static const probe::Registration deviceRows { "device-rows", [] (probe::Context&)
{
    return std::unique_ptr<juce::Component> (std::make_unique<DeviceRowsView>());
} };
