#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Which unit a plug-in instance connects to on its own.

    A unit whose serial number the instance remembers, and no other; with nothing remembered, the
    only unit nobody owns, whose number is then remembered; with several candidates, the user
    chooses in the device selector. A unit whose serial number has not been read yet (negative) is
    never bound or remembered: it may turn out to be another instance's unit. A unit whose serial
    number could not be read is left out altogether: it is no candidate and keeps no other unit
    from being taken.

    Pure; the processor calls it on the message thread from its auto-connect timer. */
struct AutoConnectPolicy
{
    /** One entry of the connection list as the policy sees it. */
    struct Unit
    {
        juce::int64 serialNumber = -1;  ///< negative while not read
        bool free = false;              ///< nobody owns it
        bool closed = false;            ///< its device is closed, so it can be opened for us
        bool unreadable = false;        ///< its probe failed: its number is not about to be read
        bool open = false;              ///< its device is open, by this or another instance
        bool ownedHere = false;         ///< this instance's bridge holds it
    };

    struct Choice
    {
        enum class Action { wait, attach, askUser };

        Action action = Action::wait;
        int unitIndex = -1;        ///< the unit to attach
        bool remember = false;     ///< its serial number becomes the remembered one
    };

    /** rememberedSerialNumber 0 means none. */
    static Choice choose (const std::vector<Unit>& units, juce::int64 rememberedSerialNumber);
};
