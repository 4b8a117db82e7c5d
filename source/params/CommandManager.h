#pragma once

#include "CommandListener.h"
#include "TdCommand.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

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

    /** Where a command sent takes its number: the clock that orders it among everything else started (the parameter
        model's). A manager on its own, with none set, counts its commands. Set before the first command is sent. */
    void setSequenceSource (std::function<std::uint64_t()> source) { sequenceSource = std::move (source); }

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
        manager lock must create no window, and a window gains nothing from opening before the input. Off the message
        thread such a command is always left. */
    void deliverQueuedCommands (bool leaveWindowOnlyCommands = false);

    /** Whether a command waits that deliverQueuedCommands would carry out now. */
    bool hasCommandsToCarryOut (bool leaveWindowOnlyCommands) const;

    /** The number of the first command that deliverQueuedCommands would carry out now; none while a command is being
        carried out or when none waits. */
    std::optional<std::uint64_t> getOldestToCarryOut (bool leaveWindowOnlyCommands) const;

    /** Carries out that command alone (and nothing while a command is being carried out). */
    void carryOutOldest (bool leaveWindowOnlyCommands);

    /** Whether a command is being carried out now. */
    bool isDelivering() const noexcept { return delivering; }

    /** The number of the command being carried out now, if any. */
    std::optional<std::uint64_t> getNumberBeingCarriedOut() const noexcept { return numberBeingCarriedOut; }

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
    bool isLeft (const TdCommand& command, bool leaveWindowOnlyCommands) const;
    std::optional<size_t> firstToCarryOut (bool leaveWindowOnlyCommands) const;

    juce::Array<CommandListener*> listeners;
    std::deque<Queued> queue;
    bool delivering = false;
    std::optional<std::uint64_t> numberBeingCarriedOut;
    std::function<std::uint64_t()> sequenceSource = [count = std::uint64_t { 0 }]() mutable { return ++count; };

    JUCE_DECLARE_WEAK_REFERENCEABLE (CommandManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
