#include "CommandManager.h"

CommandManager::CommandManager() = default;

CommandManager::~CommandManager()
{
    // turns still posted find no manager and do nothing
    masterReference.clear();
}

void CommandManager::sendCommand (std::unique_ptr<TdCommand> command)
{
    if (command == nullptr)
        return;

    queue.push_back ({ ++lastNumber, std::move (command) });
    postTurn (lastNumber);
}

void CommandManager::postTurn (std::uint64_t number)
{
    juce::WeakReference<CommandManager> self (this);
    juce::MessageManager::callAsync ([self, number]
    {
        if (auto* manager = self.get())
            manager->deliverUpTo (number);
    });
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

void CommandManager::deliverQueuedCommands (bool leaveWindowOnlyCommands)
{
    if (delivering)
        return;

    // a command left keeps its place and its posted turn; those it carries out may queue more behind it
    for (size_t i = 0; i < queue.size();)
    {
        if (leaveWindowOnlyCommands && onlyOpensAWindow (*queue[i].command))
            ++i;
        else
            deliverCommandAt (i);
    }
}

bool CommandManager::hasCommandsToCarryOut (bool leaveWindowOnlyCommands) const
{
    for (const auto& queued : queue)
        if (! (leaveWindowOnlyCommands && onlyOpensAWindow (*queued.command)))
            return true;

    return false;
}

void CommandManager::deliverUpTo (std::uint64_t number)
{
    // a command that runs the message loop keeps the next one waiting for a turn after it
    if (delivering)
    {
        postTurn (number);
        return;
    }

    while (! queue.empty() && queue.front().number <= number)
        deliverFirstCommand();
}

void CommandManager::deliverCommandAt (size_t index)
{
    auto command = std::move (queue[index].command);
    queue.erase (queue.begin() + (std::ptrdiff_t) index);
    const juce::ScopedValueSetter<bool> carryingOut (delivering, true);

    // a listener may remove itself (or others) while it handles the command, so the list is re-checked each step
    bool handled = false;

    for (int i = listeners.size(); --i >= 0 && ! handled;)
        if (i < listeners.size())
            handled = listeners.getUnchecked (i)->commandListenerCallback (command.get());

    if (! handled)
        commandFallback (std::move (command));
}
