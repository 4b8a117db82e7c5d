/*
 * Picks, from a snapshot of the connection list, the unit that a plug-in instance attaches to on
 * its own. A remembered serial number decides alone. Otherwise, a single free and closed unit
 * whose number has been read is attached and remembered; if that number is still unread, the
 * policy waits. In any other case, a closed unit that is not unreadable leads to asking the user.
 */
#include "AutoConnectPolicy.h"

#include <algorithm>

AutoConnectPolicy::Choice AutoConnectPolicy::choose (const std::vector<Unit>& units, juce::int64 remembered)
{
    using Action = Choice::Action;

    const auto isRead = [] (const Unit& u) { return u.serialNumber >= 0; };
    const auto isFree = [] (const Unit& u) { return u.free && ! u.unreadable; };
    const auto isClosed = [] (const Unit& u) { return u.closed && ! u.unreadable; };

    if (remembered != 0)
    {
        for (size_t i = 0; i < units.size(); ++i)
            if (isRead (units[i]) && units[i].serialNumber == remembered && units[i].closed)
                return { Action::attach, (int) i, false };

        // If the remembered unit is not listed as read and closed, the policy waits, even when
        // other units are free.
        return {};
    }

    const auto numFree = std::count_if (units.begin(), units.end(), isFree);

    if (numFree == 1)
    {
        const auto onlyFree = std::find_if (units.begin(), units.end(), isFree);

        if (isClosed (*onlyFree))
        {
            // Its number is about to be read: try again then.
            if (! isRead (*onlyFree))
                return {};

            return { Action::attach, (int) (onlyFree - units.begin()), true };
        }
    }

    if (std::any_of (units.begin(), units.end(), isClosed))
        return { Action::askUser, -1, false };

    return {};
}
