#pragma once

#include "CommandListener.h"
#include "TdCommand.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <memory>

/** A first-in-first-out queue of named commands. Each command is delivered on a turn of the message thread posted
    when it is sent (so after whatever was posted before it), to the listeners from the last registered to the first
    until one accepts it, else to commandFallback. Input that reaches the program before that turn (the system hands
    every event already waiting over at once) first has deliverQueuedCommands() carry out what was clicked before
    it, so a command acts on what stood at its click. Message thread only; no lock. */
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

    int getNumQueuedCommands() const noexcept { return (int) queue.size(); }

    /** Carries out every queued command now, in order, and those they queue in turn. Does nothing while a command
        is being carried out: the ones after it keep their place behind it. With leaveWindowOnlyCommands, a command
        that only opens a window (onlyOpensAWindow) stays queued for its own turn: a host thread holding the message
        manager lock must create no window, and a window gains nothing from opening before the input. */
    void deliverQueuedCommands (bool leaveWindowOnlyCommands = false);

    /** Whether a command waits that deliverQueuedCommands would carry out now. */
    bool hasCommandsToCarryOut (bool leaveWindowOnlyCommands) const;

    /** Whether a command is being carried out now. */
    bool isDelivering() const noexcept { return delivering; }

protected:
    /** Receives each command that no listener accepted; the default drops it. */
    virtual void commandFallback (std::unique_ptr<TdCommand> command);

    /** Whether the command does nothing but open a window (a file chooser, the device selector); none by default. */
    virtual bool onlyOpensAWindow (const TdCommand&) const { return false; }

private:
    struct Queued
    {
        std::uint64_t number;
        std::unique_ptr<TdCommand> command;
    };

    /** The turn of the command with this number: it and any before it still queued are carried out. */
    void postTurn (std::uint64_t number);
    void deliverUpTo (std::uint64_t number);
    void deliverFirstCommand() { deliverCommandAt (0); }
    void deliverCommandAt (size_t index);

    juce::Array<CommandListener*> listeners;
    std::deque<Queued> queue;
    std::uint64_t lastNumber = 0;
    bool delivering = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CommandManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
