#include "CommandManager.h"

CommandManager::CommandManager() = default;

CommandManager::~CommandManager()
{
    deliveryCallback.cancelPendingUpdate();
}

void CommandManager::sendCommand (std::unique_ptr<TdCommand> command)
{
    if (command == nullptr)
        return;

    queue.add (command.release());
    deliveryCallback.triggerAsyncUpdate();
}

void CommandManager::addCommandListener (CommandListener* l)
{
    if (l != nullptr)
        listeners.addIfNotAlreadyThere (l);
}

void CommandManager::removeCommandListener (CommandListener* l)
{
    listeners.removeFirstMatchingValue (l);
}

void CommandManager::commandFallback (std::unique_ptr<TdCommand>)
{
}

void CommandManager::deliverNextCommand()
{
    if (queue.isEmpty())
        return;

    std::unique_ptr<TdCommand> command (queue.removeAndReturn (0));

    // a listener may remove itself (or others) while it handles the command, so the list is re-checked each step
    bool handled = false;

    for (int i = listeners.size(); --i >= 0 && ! handled;)
        if (i < listeners.size())
            handled = listeners.getUnchecked (i)->commandListenerCallback (command.get());

    if (! handled)
        commandFallback (std::move (command));

    if (! queue.isEmpty())
        deliveryCallback.triggerAsyncUpdate();
}
