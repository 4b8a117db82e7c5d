#pragma once

#include "CommandListener.h"
#include "TdCommand.h"
#include "TdParamsManager.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

/** A first-in-first-out queue of named commands. Each command takes its number on the model's one clock when it is
    sent and is carried out on a turn of the message thread posted then (so after whatever was posted before it), to
    the listeners from the last registered to the first until one accepts it, else to commandFallback. Input that
    reaches the program before that turn (the system hands every event already waiting over at once) first lands,
    through the model's door (TdParamsManager::land), what was clicked before it, so a command acts on what stood at
    its click; to the door the queue is one of the things on its way (Kind::command). Message thread only; no lock. */
class CommandManager : private TdParamsManager::Follower
{
public:
    /** The model whose clock numbers the commands and whose door lands them; it must outlive the queue. */
    explicit CommandManager (TdParamsManager& model);
    ~CommandManager() override;

    /** Queues the command for its turn. */
    void sendCommand (std::unique_ptr<TdCommand> command);

    /** Appends l unless it is already registered. */
    void addCommandListener (CommandListener* l);

    /** Removes the first occurrence of l. */
    void removeCommandListener (CommandListener* l);

    int getNumQueuedCommands() const noexcept { return (int) queue.size(); }

    /** The number of the command being carried out now, if any. */
    std::optional<std::uint64_t> getNumberBeingCarriedOut() const noexcept { return numberBeingCarriedOut; }

    /** The number of the first command the door would carry out now (none while one is being carried out, and none
        for a command that only opens a window). */
    std::optional<std::uint64_t> getOldestToCarryOut() const { return getOldestPendingSequence(); }

protected:
    /** Receives each command that no listener accepted; the default drops it. */
    virtual void commandFallback (std::unique_ptr<TdCommand> command);

    /** Whether the command does nothing but open a window (a file chooser, the device selector); none by default.
        The door leaves such a command to its own turn: a host thread holding the message manager lock must create
        no window, and a window gains nothing from opening before the input. */
    virtual bool onlyOpensAWindow (const TdCommand&) const { return false; }

private:
    struct Queued
    {
        std::uint64_t number;
        std::unique_ptr<TdCommand> command;
    };

    // to the door: the first command that may land now (none while one is being carried out: the ones after it keep
    // their place behind it), and its landing
    Kind getKind() const override { return Kind::command; }
    std::optional<std::uint64_t> getOldestPendingSequence() const override;
    void landOldest() override;

    /** The turn of the command with this number: it and any before it still queued are carried out. */
    void postTurn (std::uint64_t number);
    void carryOutUpTo (std::uint64_t number);
    void carryOutAt (size_t index);
    std::optional<size_t> firstThatMayLand() const;

    TdParamsManager& model;
    juce::Array<CommandListener*> listeners;
    std::deque<Queued> queue;
    bool carryingOut = false;
    std::optional<std::uint64_t> numberBeingCarriedOut;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CommandManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
