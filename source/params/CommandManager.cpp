#include "CommandManager.h"

CommandManager::CommandManager (TdParamsManager& m) : model (m)
{
    model.addFollower (this);
}

CommandManager::~CommandManager()
{
    model.removeFollower (this);

    // turns still posted find no manager and do nothing
    masterReference.clear();
}

void CommandManager::sendCommand (std::unique_ptr<TdCommand> command)
{
    if (command == nullptr)
        return;

    // the number comes from the one clock: every command takes a place among host writes and followers
    const auto number = model.nextSequence();
    queue.push_back ({ number, std::move (command) });
    postTurn (number);
}

void CommandManager::postTurn (std::uint64_t number)
{
    juce::WeakReference<CommandManager> self (this);
    juce::MessageManager::callAsync ([self, number]
    {
        if (auto* manager = self.get())
            manager->carryOutUpTo (number);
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

std::optional<size_t> CommandManager::firstThatMayLand() const
{
    if (carryingOut)
        return std::nullopt;

    for (size_t i = 0; i < queue.size(); ++i)
        if (! onlyOpensAWindow (*queue[i].command))
            return i;

    return std::nullopt;
}

std::optional<std::uint64_t> CommandManager::getOldestPendingSequence() const
{
    if (const auto index = firstThatMayLand())
        return queue[*index].number;

    return std::nullopt;
}

void CommandManager::landOldest()
{
    if (const auto index = firstThatMayLand())
        carryOutAt (*index);
}

void CommandManager::carryOutUpTo (std::uint64_t number)
{
    // a command that runs the message loop keeps the next one waiting for a turn after it
    if (carryingOut)
    {
        postTurn (number);
        return;
    }

    // On its turn, through the door: what was started before the command lands first, then the command. A command
    // that only opens a window, or one whose turn finds the door busy landing, is carried out here, in its order.
    model.land (number, { Kind::command });

    while (! queue.empty() && queue.front().number <= number)
        carryOutAt (0);
}

void CommandManager::carryOutAt (size_t index)
{
    auto command = std::move (queue[index].command);
    const auto number = queue[index].number;
    queue.erase (queue.begin() + (std::ptrdiff_t) index);
    const juce::ScopedValueSetter<bool> now (carryingOut, true);
    const juce::ScopedValueSetter<std::optional<std::uint64_t>> carryingOutNumber (numberBeingCarriedOut, number);

    // the door called from inside the command stops at its click
    const TdParamsManager::ActionScope action (model, number);

    // a listener may remove itself (or others) while it handles the command, so the list is re-checked each step
    bool handled = false;

    for (int i = listeners.size(); --i >= 0 && ! handled;)
        if (i < listeners.size())
            handled = listeners.getUnchecked (i)->commandListenerCallback (command.get());

    if (! handled)
        commandFallback (std::move (command));
}
