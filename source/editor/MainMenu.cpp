#include "MainMenu.h"

#include "params/CommandIds.h"
#include "processor/SolvanePluginInstance.h"

MainMenu::MainMenu (SolvanePluginInstance& p)
    : processor (p)
{
    processor.addCommandListener (this);
}

MainMenu::~MainMenu()
{
    processor.removeCommandListener (this);
}

bool MainMenu::commandListenerCallback (TdCommand* command)
{
    if (command == nullptr || command->getName() != Ids::tdSolvane::showDeviceSelector)
        return false;

    openDeviceSelector();
    return true;
}

void MainMenu::openDeviceSelector()
{
    ++deviceSelectorRequests;
}
