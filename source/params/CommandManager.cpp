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

    // the number comes from the one clock alone: every command takes a place among host writes and followers
    const auto number = sequenceSource();
    queue.push_back ({ number, std::move (command) });
    postTurn (number);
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
        if (isLeft (*queue[i].command, leaveWindowOnlyCommands))
            ++i;
        else
            deliverCommandAt (i);
    }
}

bool CommandManager::isLeft (const TdCommand& command, bool leaveWindowOnlyCommands) const
{
    // a host's thread that holds the message manager lock must create no window, whoever asks
    if (! leaveWindowOnlyCommands)
        if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
            leaveWindowOnlyCommands = ! mm->isThisTheMessageThread();

    return leaveWindowOnlyCommands && onlyOpensAWindow (command);
}

std::optional<size_t> CommandManager::firstToCarryOut (bool leaveWindowOnlyCommands) const
{
    for (size_t i = 0; i < queue.size(); ++i)
        if (! isLeft (*queue[i].command, leaveWindowOnlyCommands))
            return i;

    return std::nullopt;
}

bool CommandManager::hasCommandsToCarryOut (bool leaveWindowOnlyCommands) const
{
    return firstToCarryOut (leaveWindowOnlyCommands).has_value();
}

std::optional<std::uint64_t> CommandManager::getOldestToCarryOut (bool leaveWindowOnlyCommands) const
{
    if (delivering)
        return std::nullopt;

    if (const auto index = firstToCarryOut (leaveWindowOnlyCommands))
        return queue[*index].number;

    return std::nullopt;
}

void CommandManager::carryOutOldest (bool leaveWindowOnlyCommands)
{
    if (delivering)
        return;

    if (const auto index = firstToCarryOut (leaveWindowOnlyCommands))
        deliverCommandAt (*index);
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
    const auto number = queue[index].number;
    queue.erase (queue.begin() + (std::ptrdiff_t) index);
    const juce::ScopedValueSetter<bool> carryingOut (delivering, true);
    const juce::ScopedValueSetter<std::optional<std::uint64_t>> carryingOutNumber (numberBeingCarriedOut, number);

    // a listener may remove itself (or others) while it handles the command, so the list is re-checked each step
    bool handled = false;

    for (int i = listeners.size(); --i >= 0 && ! handled;)
        if (i < listeners.size())
            handled = listeners.getUnchecked (i)->commandListenerCallback (command.get());

    if (! handled)
        commandFallback (std::move (command));
}
