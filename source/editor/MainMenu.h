#pragma once

#include "params/CommandManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SolvanePluginInstance;

/** The editor's menu bar as far as the processor sees it: while an editor exists it is the first
    command listener asked, and it takes "showDeviceSelector" itself.

    Message thread.
*/
class MainMenu final : public juce::Component,
                       public CommandListener
{
public:
    explicit MainMenu (SolvanePluginInstance& processor);

    /** Leaves the processor's command listeners. */
    ~MainMenu() override;

    /** True only for "showDeviceSelector", after opening the device selector. */
    bool commandListenerCallback (TdCommand* command) override;

    /** Lists the units found; the selector comes with the hardware link. */
    void openDeviceSelector();

    int getDeviceSelectorRequests() const noexcept { return deviceSelectorRequests; }

private:
    SolvanePluginInstance& processor;
    int deviceSelectorRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenu)
};
