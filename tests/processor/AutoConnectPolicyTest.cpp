/*
 * Checks AutoConnectPolicy::choose against a table, where each row gives a unit list, a remembered
 * serial, the expected action, the expected unit index and whether the pick should be remembered.
 * The helpers build Unit aggregates from a serial and up to three flags. Each row runs under
 * SCOPED_TRACE, so a failure names its row.
 */
#include "processor/AutoConnectPolicy.h"

#include <gtest/gtest.h>

namespace
{
using Unit = AutoConnectPolicy::Unit;
using Action = AutoConnectPolicy::Choice::Action;

const Unit freeUnit (juce::int64 sn) { return { sn, true, true }; }
// Builds exactly the same Unit as ownedByOther; the two names only let rows read by intent, and -1
// is the default serial.
const Unit probing (juce::int64 sn = -1) { return { sn, false, false }; }
const Unit ownedByOther (juce::int64 sn) { return { sn, false, false }; }
const Unit openOwnerless (juce::int64 sn) { return { sn, true, false }; }
// The only helper that sets the fourth flag, always with serial -1.
const Unit unreadable() { return { -1, true, true, true }; }

TEST (AutoConnect, ChoosesByTheRulesOfTheConnectionList)
{
    const struct
    {
        const char* name;
        std::vector<Unit> units;
        // Rows use 0 where no serial is remembered.
        juce::int64 remembered;
        Action action;
        // The expected unitIndex is -1 unless the action is attach; for example, "one free beside
        // one owned" expects 1, the position of freeUnit (5678) after ownedByOther (1).
        int index;
        // True only where a sole free unit is attached with nothing remembered; attaching the
        // already remembered 1234 expects false.
        bool remember;
    } cases[] = {
        { "no unit", {}, 0, Action::wait, -1, false },
        { "one free unit, nothing remembered", { freeUnit (1234) }, 0, Action::attach, 0, true },
        { "the only unit still probed", { probing() }, 0, Action::wait, -1, false },
        { "two free units", { freeUnit (1234), freeUnit (5678) }, 0, Action::askUser, -1, false },
        { "one free beside one owned", { ownedByOther (1), freeUnit (5678) }, 0, Action::attach, 1, true },
        { "remembered among two", { freeUnit (5678), freeUnit (1234) }, 1234, Action::attach, 1, false },
        { "remembered unit absent", { freeUnit (5678) }, 1234, Action::wait, -1, false },
        { "remembered unit owned", { ownedByOther (1234) }, 1234, Action::wait, -1, false },
        { "only free unit open but ownerless", { openOwnerless (1) }, 0, Action::wait, -1, false },
        { "ownerless open unit beside a closed owned one", { openOwnerless (1), { 2, false, true } }, 0, Action::askUser, -1, false },
        // never bind or remember a unit whose number is not read yet
        { "the only free unit not read yet", { freeUnit (-1) }, 0, Action::wait, -1, false },
        { "negative number remembered", { freeUnit (-1) }, -1, Action::wait, -1, false },
        // a unit whose number could not be read is no candidate and keeps no other from being taken
        { "one free beside an unreadable one", { unreadable(), freeUnit (1234) }, 0, Action::attach, 1, true },
        { "two free beside an unreadable one", { freeUnit (1234), unreadable(), freeUnit (5678) }, 0, Action::askUser, -1, false },
        { "only an unreadable unit", { unreadable() }, 0, Action::wait, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto choice = AutoConnectPolicy::choose (c.units, c.remembered);
        EXPECT_EQ (choice.action, c.action);
        EXPECT_EQ (choice.unitIndex, c.index);
        EXPECT_EQ (choice.remember, c.remember);
    }
}
} // namespace
