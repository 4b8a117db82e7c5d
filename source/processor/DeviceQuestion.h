#pragma once

#include "AutoConnectPolicy.h"

#include <optional>
#include <vector>

/** The instance's device question: which units the user is asked to choose among, whether the question is open or
    answered, and whether it still stands. Everything is judged from one picture of the connection list (a
    Situation) that the caller takes once.

    A question arises when a unit is wanted, none is connected, the auto-connect policy leaves the choice to the
    user and the candidates differ from those last asked about: a question answered (a selector closed, with or
    without a choice) is not asked again until the candidates change or the wish for a unit comes anew. An open
    question stands while its premise holds and its candidates are the ones asked about.

    Listeners hear when a question arises; a listener added later asks stands().

    Message thread. */
class DeviceQuestion
{
public:
    using Units = std::vector<juce::int64>;

    /** The connection list and the instance's wishes as they are now. */
    struct Situation
    {
        bool wanted = false;            ///< the instance wants a unit
        bool connected = false;         ///< the instance has a unit
        juce::int64 remembered = 0;     ///< the remembered serial number, 0 for none
        std::vector<AutoConnectPolicy::Unit> units;
    };

    /** A row of the device selector: a listed unit, whether the user can act on it here (connect to a unit that can
        be picked, or release this instance's own) and whether it is open. */
    struct Row
    {
        juce::int64 serialNumber = -1;
        bool canAct = false;
        bool open = false;

        bool operator== (const Row& other) const
        {
            return serialNumber == other.serialNumber && canAct == other.canAct && open == other.open;
        }
    };

    struct Listener
    {
        virtual ~Listener() = default;

        /** A question arose, or arose anew about other units. */
        virtual void deviceQuestionArose() = 0;
    };

    /** Whether the user can pick this unit for the instance: it is closed, so that it can be opened, and its serial
        number, which a connection remembers, is read. The one rule for the question's candidates and the selector's
        rows. */
    static bool canBePicked (const AutoConnectPolicy::Unit& unit);

    /** The units a question put now asks about (serial numbers, sorted): those the user can pick; none while a unit's
        number is about to be read, when a question would be asked again in a moment. */
    static std::optional<Units> candidatesIn (const Situation& situation);

    /** The selector's rows for this situation, in list order. */
    static std::vector<Row> rowsIn (const Situation& situation);

    /** Whether a selector putting the question may stay open: a unit is wanted and none is connected. */
    static bool premiseHolds (const Situation& situation);

    /** The link's connection attempt found this situation. Tells the listeners when a question arises; a question
        whose premise went, or that the policy no longer leaves to the user, is forgotten, so the next one is asked. */
    void attempt (const Situation& situation);

    /** Whether the question is open and still stands in this situation. */
    bool stands (const Situation& situation) const;

    /** The user closed the selector that put the question: the answer is about the units it showed, which may be more
        than the question was first about (a unit plugged in meanwhile), so they are not asked about again. Shown while
        a unit's number was still to be read (none), it keeps the units asked. */
    void answered (const std::optional<Units>& unitsShown);

    /** The wish for a unit went or a unit is connected: the next question is asked whatever it asks about. */
    void forget();

    bool isOpen() const noexcept { return open; }
    const Units& askedAbout() const noexcept { return asked; }

    void addListener (Listener& listener);
    void removeListener (Listener& listener);

private:
    Units asked;
    bool open = false;
    std::vector<Listener*> listeners;
};
