#pragma once

#include "CommandListener.h"
#include "TdCommand.h"

#include <juce_events/juce_events.h>

#include <memory>

/** A first-in-first-out queue of named commands. Each command is delivered on a later turn of the message thread,
    one per turn, to the listeners from the last registered to the first until one accepts it, else to
    commandFallback. Message thread only; no lock. */
class CommandManager
{
public:
    CommandManager();
    virtual ~CommandManager();

    /** Queues the command for delivery on a later turn. */
    void sendCommand (std::unique_ptr<TdCommand> command);

    /** Appends l unless it is already registered. */
    void addCommandListener (CommandListener* l);

    /** Removes the first occurrence of l. */
    void removeCommandListener (CommandListener* l);

    int getNumQueuedCommands() const noexcept { return queue.size(); }

protected:
    /** Receives each command that no listener accepted; the default drops it. */
    virtual void commandFallback (std::unique_ptr<TdCommand> command);

private:
    class CommandAsyncCallback : public juce::AsyncUpdater
    {
    public:
        explicit CommandAsyncCallback (CommandManager& m) : manager (m) {}
        ~CommandAsyncCallback() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { manager.deliverNextCommand(); }

    private:
        CommandManager& manager;
    };

    void deliverNextCommand();

    CommandAsyncCallback deliveryCallback { *this };
    juce::Array<CommandListener*> listeners;
    juce::OwnedArray<TdCommand> queue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
