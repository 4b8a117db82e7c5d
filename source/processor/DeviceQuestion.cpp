#include "DeviceQuestion.h"

#include <algorithm>

std::optional<DeviceQuestion::Units> DeviceQuestion::candidatesIn (const Situation& situation)
{
    // The units the user can pick: those closed, so that they can be opened for this instance.
    Units candidates;

    for (const auto& unit : situation.units)
    {
        if (! unit.closed || unit.unreadable)
            continue;

        if (unit.serialNumber < 0)
            return std::nullopt;

        candidates.push_back (unit.serialNumber);
    }

    std::sort (candidates.begin(), candidates.end());
    return candidates;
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
