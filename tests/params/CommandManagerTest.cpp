/*
 * Checks how CommandManager delivers TdCommand objects to CommandListener objects. sendCommand
 * only queues; each command reaches listeners on a later message-loop turn, one per turn in send
 * order, unless TdParamsManager::land on the model carries queued commands out early. Listeners
 * are asked from the last registered to the first until one returns true, and a command none
 * accepts goes once to commandFallback. Tests drive delivery with pumpPending and pumpUntil from
 * the fixture.
 */
#include <params/CommandIds.h>
#include <params/CommandManager.h>

#include "ParamsTestSupport.h"

#include <support/MessageFixture.h>

using namespace solvanor::test;

namespace
{
class RecordingCommandManager : public CommandManager
{
public:
    using CommandManager::CommandManager;
    // Names of commands that reached commandFallback, in arrival order.
    std::vector<juce::Identifier> fallbacks;

protected:
    void commandFallback (std::unique_ptr<TdCommand> command) override { fallbacks.push_back (command->getName()); }
};

struct Recorder : public CommandListener
{
    // Writes to a log shared by reference, so the order across several recorders shows up in one
    // vector; accepts is the answer every callback gives.
    Recorder (std::vector<juce::String>& l, juce::String n, bool a) : log (l), name (std::move (n)), accepts (a) {}

    bool commandListenerCallback (TdCommand* command) override
    {
        log.push_back (name + ":" + command->getName().toString());
        return accepts;
    }

    std::vector<juce::String>& log;
    juce::String name;
    bool accepts;
};

/** Commands take their numbers on a model's clock and land through its door. */
class Commands : public MessageFixture
{
protected:
    ParamsTestProcessor processor;   // only referenced
    // Declared after processor, which it is built from, so processor is constructed first.
    TdParamsManager model { processor };
};

std::unique_ptr<TdCommand> command (const juce::Identifier& id) { return std::make_unique<TdCommand> (id); }
} // namespace

TEST_F (Commands, ListenersAreAskedLastRegisteredFirstUntilOneAccepts)
{
    RecordingCommandManager manager { model };
    std::vector<juce::String> log;
    // first accepts but is never asked about undo, because third is asked earlier and accepts.
    Recorder first (log, "first", true), second (log, "second", false), third (log, "third", true);
    manager.addCommandListener (&first);
    manager.addCommandListener (&second);
    manager.addCommandListener (&third);

    manager.sendCommand (command (Ids::tdSolvane::undo));
    pumpPending();
    EXPECT_EQ (log, (std::vector<juce::String> { "third:undo" }));

    manager.removeCommandListener (&third);
    manager.sendCommand (command (Ids::tdSolvane::redo));
    pumpPending();
    // With third gone, second declines redo and the question passes to first, which accepts; no
    // fallback is used.
    EXPECT_EQ (log, (std::vector<juce::String> { "third:undo", "second:redo", "first:redo" }));
    EXPECT_TRUE (manager.fallbacks.empty());
}

TEST_F (Commands, AnUnacceptedCommandReachesTheFallbackOnce)
{
    RecordingCommandManager manager { model };
    std::vector<juce::String> log;
    Recorder declines (log, "declines", false);
    manager.addCommandListener (&declines);
    // The same listener registered twice is still asked only once, as the log of size one shows.
    manager.addCommandListener (&declines);

    // A command whose name is not one of the Ids constants; once declined, it reaches the fallback
    // under that name.
    manager.sendCommand (command ("Save hidden preset"));
    pumpPending();
    EXPECT_EQ (log.size(), 1u);
    EXPECT_EQ (manager.fallbacks, (std::vector<juce::Identifier> { "Save hidden preset" }));
}

TEST_F (Commands, CommandsAreDeliveredOnePerTurnInOrder)
{
    RecordingCommandManager manager { model };
    std::vector<juce::String> log;
    Recorder accepts (log, "l", true);
    manager.addCommandListener (&accepts);

    manager.sendCommand (command (Ids::tdSolvane::copy));
    manager.sendCommand (command (Ids::tdSolvane::paste));
    EXPECT_TRUE (log.empty());   // never delivered inside the send

    ASSERT_TRUE (pumpUntil ([&] { return log.size() == 2; }));
    EXPECT_EQ (log, (std::vector<juce::String> { "l:copy", "l:paste" }));
}

// Input arriving before a command's turn has the commands clicked before it carried out first. A command sent after
// that waits for a turn behind what was posted meanwhile (a snapshot's recall), never for the turn of one carried out
// early; and commands carried out now do not run inside one being carried out.
TEST_F (Commands, CommandsCarriedOutEarlyLeaveTheNextItsOwnTurn)
{
    RecordingCommandManager manager { model };
    std::vector<juce::String> log;
    Recorder accepts (log, "l", true);
    manager.addCommandListener (&accepts);

    manager.sendCommand (command (Ids::tdSolvane::copy));
    // land carries the queued copy out at once, before any message-loop turn runs.
    model.land();
    EXPECT_EQ (log, (std::vector<juce::String> { "l:copy" }));

    // Posted before paste is sent, so paste must come after this call rather than in the turn that
    // was posted for copy.
    juce::MessageManager::callAsync ([&log] { log.push_back ("posted meanwhile"); });
    manager.sendCommand (command (Ids::tdSolvane::paste));
    ASSERT_TRUE (pumpUntil ([&] { return log.size() == 3; }));
    EXPECT_EQ (log, (std::vector<juce::String> { "l:copy", "posted meanwhile", "l:paste" }));

    struct CarriesOutTheRest : public CommandListener
    {
        TdParamsManager& door;
        CommandManager& m;
        std::vector<juce::String>& log;
        CarriesOutTheRest (TdParamsManager& d, CommandManager& c, std::vector<juce::String>& l) : door (d), m (c), log (l) {}

        // Calls land while a command is being delivered and logs how many commands are still
        // queued at that moment.
        bool commandListenerCallback (TdCommand* c) override
        {
            door.land();
            log.push_back ("inner:" + c->getName().toString() + " queued " + juce::String (m.getNumQueuedCommands()));
            return true;
        }
    } inner (model, manager, log);

    log.clear();
    manager.addCommandListener (&inner);
    manager.sendCommand (command (Ids::tdSolvane::undo));
    manager.sendCommand (command (Ids::tdSolvane::redo));
    model.land();
    // undo reaches inner first, since inner was registered last and accepts. Its nested land
    // leaves redo queued (count 1), and the outer land then delivers redo with nothing left (count
    // 0).
    EXPECT_EQ (log, (std::vector<juce::String> { "inner:undo queued 1", "inner:redo queued 0" }));
    EXPECT_EQ (manager.getNumQueuedCommands(), 0);
    pumpPending();
    EXPECT_EQ (log.size(), 2u) << "the turns posted for them find nothing left";
}

TEST_F (Commands, AListenerMayRemoveItselfWhileHandlingACommand)
{
    RecordingCommandManager manager { model };
    std::vector<juce::String> log;
    Recorder declines (log, "declines", false);

    struct SelfRemover : public CommandListener
    {
        CommandManager* m = nullptr;
        // Removes itself from inside its own callback and declines, so the next listener is still
        // asked.
        bool commandListenerCallback (TdCommand*) override { m->removeCommandListener (this); return false; }
    } remover;
    remover.m = &manager;

    manager.addCommandListener (&declines);
    manager.addCommandListener (&remover);
    manager.sendCommand (command (Ids::tdSolvane::resetPreset));
    pumpPending();
    EXPECT_EQ (log, (std::vector<juce::String> { "declines:resetPreset" }));
    EXPECT_EQ (manager.fallbacks.size(), 1u);
}

TEST_F (Commands, QueuedCommandsDieWithTheManager)
{
    auto manager = std::make_unique<RecordingCommandManager> (model);
    manager->sendCommand (command (Ids::tdSolvane::showDeviceSelector));
    // Destroys the manager with a command still queued; the pump that follows must not deliver it
    // into the destroyed manager.
    manager.reset();
    pumpPending();
    SUCCEED();
}

TEST (CommandIds, TextsEqualTheirNames)
{
    EXPECT_EQ (Ids::tdSolvane::pasteToAll.toString(), "pasteToAll");
    EXPECT_EQ (Ids::tdSolvane::revertHardwareSettings.toString(), "revertHardwareSettings");
    EXPECT_EQ (Ids::tdSolvane::showDeviceSelector, juce::Identifier ("showDeviceSelector"));
}

// Carried out early while windows must wait (a load or save, perhaps on a host's thread), the commands that only open
// a window stay queued in their order and come at their own turns; the others are carried out at once, in order.
TEST_F (Commands, CommandsThatOnlyOpenAWindowCanBeLeftForTheirOwnTurns)
{
    struct WindowsWait : public RecordingCommandManager
    {
        using RecordingCommandManager::RecordingCommandManager;
        // Only showDeviceSelector counts as a command that just opens a window.
        bool onlyOpensAWindow (const TdCommand& c) const override { return c.getName() == Ids::tdSolvane::showDeviceSelector; }
    } manager { model };

    std::vector<juce::String> log;
    Recorder accepts (log, "l", true);
    manager.addCommandListener (&accepts);

    manager.sendCommand (command (Ids::tdSolvane::showDeviceSelector));
    manager.sendCommand (command (Ids::tdSolvane::copy));
    manager.sendCommand (command (Ids::tdSolvane::showDeviceSelector));
    manager.sendCommand (command (Ids::tdSolvane::paste));
    EXPECT_TRUE (model.hasOnItsWay ({ TdParamsManager::Kind::command }));
    model.land();
    EXPECT_EQ (log, (std::vector<juce::String> { "l:copy", "l:paste" }));
    // The two window commands stay queued in send order while copy and paste run at once.
    EXPECT_EQ (manager.getNumQueuedCommands(), 2);
    EXPECT_FALSE (model.hasOnItsWay ({ TdParamsManager::Kind::command })) << "the windows keep their own turns";

    pumpPending();
    EXPECT_EQ (log, (std::vector<juce::String> { "l:copy", "l:paste", "l:showDeviceSelector", "l:showDeviceSelector" }));
    EXPECT_EQ (manager.getNumQueuedCommands(), 0);
}
