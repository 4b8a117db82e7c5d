/*
 * Tracks whether the user should be asked to pick a unit, judging each Situation through the
 * auto-connect policy. attempt opens a question and tells the listeners only when the sorted
 * pickable serial numbers differ from those last asked about. It forgets the question when the
 * premise or the policy's choice to ask goes away. answered records the units shown so that the
 * same set is not asked about again. stands reads a Situation without changing state.
 */
#include "DeviceQuestion.h"

#include <algorithm>

bool DeviceQuestion::canBePicked (const AutoConnectPolicy::Unit& unit)
{
    return unit.closed && ! unit.unreadable && unit.serialNumber >= 0;
}

std::optional<DeviceQuestion::Units> DeviceQuestion::candidatesIn (const Situation& situation)
{
    Units candidates;

    for (const auto& unit : situation.units)
    {
        // a closed unit whose number is still to be read: the question waits for it
        if (unit.closed && ! unit.unreadable && unit.serialNumber < 0)
            return std::nullopt;

        if (canBePicked (unit))
            candidates.push_back (unit.serialNumber);
    }

    // The candidates are sorted so that comparing them with asked ignores list order.
    std::sort (candidates.begin(), candidates.end());
    return candidates;
}

std::vector<DeviceQuestion::Row> DeviceQuestion::rowsIn (const Situation& situation)
{
    std::vector<Row> rows;

    for (const auto& unit : situation.units)
        rows.push_back ({ unit.serialNumber, canBePicked (unit) || (unit.ownedHere && unit.serialNumber >= 0), unit.open });

    return rows;
}

bool DeviceQuestion::premiseHolds (const Situation& situation)
{
    return situation.wanted && ! situation.connected;
}

namespace
{
bool policyAsksTheUser (const DeviceQuestion::Situation& situation)
{
    return AutoConnectPolicy::choose (situation.units, situation.remembered).action
        == AutoConnectPolicy::Choice::Action::askUser;
}
} // namespace

void DeviceQuestion::attempt (const Situation& situation)
{
    if (! premiseHolds (situation) || ! policyAsksTheUser (situation))
    {
        forget();
        return;
    }

    auto candidates = candidatesIn (situation);

    // If the candidates are unchanged, whether the question is open or answered, nothing is raised
    // again.
    if (! candidates.has_value() || *candidates == asked)
        return;

    asked = std::move (*candidates);
    open = true;

    // Copied: a listener may leave as it hears.
    const auto toTell = listeners;

    for (auto* listener : toTell)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->deviceQuestionArose();
}

bool DeviceQuestion::stands (const Situation& situation) const
{
    if (! open || ! premiseHolds (situation) || ! policyAsksTheUser (situation))
        return false;

    const auto candidates = candidatesIn (situation);
    return candidates.has_value() && *candidates == asked;
}

void DeviceQuestion::answered (const std::optional<Units>& unitsShown)
{
    if (unitsShown.has_value())
        asked = *unitsShown;

    open = false;
}

void DeviceQuestion::forget()
{
    asked.clear();
    open = false;
}

void DeviceQuestion::addListener (Listener& listener)
{
    if (std::find (listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back (&listener);
}

void DeviceQuestion::removeListener (Listener& listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), &listener), listeners.end());
}
