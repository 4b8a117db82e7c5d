/*
 * Drives DeviceQuestion through scripted steps and checks three things after each: how many times
 * listeners hear of a question, whether it stands in a given Situation, and which serials it asked
 * about. The Situation helpers set two flags and a remembered serial beside a unit list. Step
 * tables replay attempt, answered and forget calls in order on a fresh question per case. Further
 * tests probe premiseHolds and stands against one open question, listener removal during
 * notification, and whether rowsIn, candidatesIn and canBePicked agree on units made by
 * SolvaneHardwareLink::unitFrom.
 */
#include "processor/DeviceQuestion.h"
#include "processor/SolvaneHardwareLink.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Unit = AutoConnectPolicy::Unit;
using Units = DeviceQuestion::Units;
using Situation = DeviceQuestion::Situation;

Unit closedFree (juce::int64 sn) { return { sn, true, true }; }
Unit openElsewhere (juce::int64 sn) { return { sn, false, false }; }
// Same fields as closedFree (-1); only the serial -1 marks it.
Unit numberToBeRead() { return { -1, true, true }; }
// The fourth flag set is all that separates it from numberToBeRead.
Unit numberUnreadable() { return { -1, true, true, true }; }

// The default remembered value of 0 means nothing is remembered; a remembered serial such as 1234
// keeps the question from arising.
Situation wantedWith (std::vector<Unit> units, juce::int64 remembered = 0)
{
    return { true, false, remembered, std::move (units) };
}

Situation unwantedWith (std::vector<Unit> units) { return { false, false, 0, std::move (units) }; }
Situation connectedWith (std::vector<Unit> units) { return { true, true, 0, std::move (units) }; }

// Counts notifications so each step can check the change in heard rather than its total.
struct CountingListener : DeviceQuestion::Listener
{
    void deviceQuestionArose() override { ++heard; }
    int heard = 0;
};

// One step of a question's life: what happens, then what the question says about the situation.
struct Step
{
    enum class Kind { attempt, answered, forget };

    Kind kind;
    Situation situation;            // attempted, and the one stands() is judged in
    // Passed straight to answered(); nullopt, as in the case answered while a number was still to
    // be read.
    std::optional<Units> shown;     // the units the answered selector showed
    bool arises;                    // the listener hears of a question
    bool stands;
    // The expected askedAbout(), sorted ascending whatever the order of the situation's units:
    // twoFree lists 5678 before 1234 yet expects { 1234, 5678 }.
    Units askedAbout;
};

Step attempt (Situation s, bool arises, bool stands, Units asked)
{
    return { Step::Kind::attempt, std::move (s), std::nullopt, arises, stands, std::move (asked) };
}

// An answer never notifies listeners and leaves the question not standing, so arises and stands
// are fixed false.
Step answer (std::optional<Units> shown, Situation s, Units asked)
{
    return { Step::Kind::answered, std::move (s), std::move (shown), false, false, std::move (asked) };
}

// Unsorted, so each expected askedAbout checks the order the question puts serials in.
const auto twoFree = std::vector<Unit> { closedFree (5678), closedFree (1234) };
const auto threeFree = std::vector<Unit> { closedFree (5678), closedFree (1234), closedFree (9012) };

// Each case is a sequence of steps: an open question is not announced again while its candidates
// are unchanged, but a third unit plugged in, a forget, or a void premise followed by a return
// makes a new one.
TEST (DeviceQuestionRules, AsksOnceAndAgainOnlyWhenTheCandidatesChange)
{
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "two free units, nothing remembered: asked once",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            attempt (wantedWith (twoFree), false, true, { 1234, 5678 }) } },
        { "one free beside one taken elsewhere: the policy takes it",
          { attempt (wantedWith ({ openElsewhere (1), closedFree (2) }), false, false, {}) } },
        { "a unit remembered: never asked",
          { attempt (wantedWith (twoFree, 1234), false, false, {}) } },
        { "a unit's number still to be read: asked once it is read",
          { attempt (wantedWith ({ closedFree (1234), numberToBeRead() }), false, false, {}),
            attempt (wantedWith ({ closedFree (1234), closedFree (5678) }), true, true, { 1234, 5678 }) } },
        { "an unreadable unit is no candidate",
          { attempt (wantedWith ({ closedFree (1234), numberUnreadable(), closedFree (5678) }), true, true, { 1234, 5678 }) } },
        { "a unit plugged while open: asked again about all three",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            attempt (wantedWith (threeFree), true, true, { 1234, 5678, 9012 }) } },
        { "forgotten: the same units are a new question",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            { Step::Kind::forget, wantedWith (twoFree), std::nullopt, false, false, {} },
            attempt (wantedWith (twoFree), true, true, { 1234, 5678 }) } },
        { "a unit plugged while open and the three shown answered: not asked again",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            answer (Units { 1234, 5678, 9012 }, wantedWith (threeFree), { 1234, 5678, 9012 }),
            attempt (wantedWith (threeFree), false, false, { 1234, 5678, 9012 }) } },
        { "answered while a number was still to be read: the units asked stay answered",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            answer (std::nullopt, wantedWith (twoFree), { 1234, 5678 }),
            attempt (wantedWith (twoFree), false, false, { 1234, 5678 }) } },
        { "answered, then a unit unplugged and plugged again: asked again",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            answer (Units { 1234, 5678 }, wantedWith (twoFree), { 1234, 5678 }),
            attempt (wantedWith (threeFree), true, true, { 1234, 5678, 9012 }) } },
        { "one of two unplugged while open: the policy takes the other, the question goes",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            attempt (wantedWith ({ closedFree (1234) }), false, false, {}) } },
        { "the wish for a unit gone while open: void; wanted again, asked again",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            attempt (unwantedWith (twoFree), false, false, {}),
            attempt (wantedWith (twoFree), true, true, { 1234, 5678 }) } },
        { "connected meanwhile: void; unplugged again, asked again",
          { attempt (wantedWith (twoFree), true, true, { 1234, 5678 }),
            attempt (connectedWith (twoFree), false, false, {}),
            attempt (wantedWith (twoFree), true, true, { 1234, 5678 }) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh question and listener per case, so no case inherits another's asked or answered
        // units.
        DeviceQuestion question;
        CountingListener listener;
        question.addListener (listener);
        int stepNumber = 0;

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE ("step " + std::to_string (++stepNumber));
            // Snapshot taken before the step, so arises means exactly one notification from this
            // step alone.
            const auto heardBefore = listener.heard;

            switch (step.kind)
            {
                case Step::Kind::attempt:  question.attempt (step.situation); break;
                case Step::Kind::answered: question.answered (step.shown); break;
                case Step::Kind::forget:   question.forget(); break;
            }

            EXPECT_EQ (listener.heard - heardBefore, step.arises ? 1 : 0);
            // stands is judged in the step's own situation, which answered and forget steps carry
            // only for this check.
            EXPECT_EQ (question.stands (step.situation), step.stands);
            EXPECT_EQ (question.askedAbout(), step.askedAbout);
        }

        question.removeListener (listener);
    }
}

// An open question stands only in a situation whose premise and candidates are those it asked in.
TEST (DeviceQuestionRules, AnOpenQuestionStandsOnlyWhileItsPremiseHolds)
{
    const struct
    {
        const char* name;
        Situation now;
        // premiseHolds is static and depends only on the situation: it is false only for the
        // unwanted and connected rows.
        bool premise;
        bool stands;
    } cases[] = {
        { "as asked", wantedWith (twoFree), true, true },
        { "a unit plugged", wantedWith (threeFree), true, false },
        { "one unplugged", wantedWith ({ closedFree (1234) }), true, false },
        { "one taken elsewhere", wantedWith ({ closedFree (1234), openElsewhere (5678) }), true, false },
        { "a unit's number to be read", wantedWith ({ closedFree (1234), closedFree (5678), numberToBeRead() }), true, false },
        { "a unit chosen meanwhile", wantedWith (twoFree, 1234), true, false },
        { "not wanted", unwantedWith (twoFree), false, false },
        { "connected", connectedWith (twoFree), false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DeviceQuestion question;
        // Every row starts from the same question, opened by asking about twoFree with nothing
        // remembered.
        question.attempt (wantedWith (twoFree));
        ASSERT_TRUE (question.isOpen());
        EXPECT_EQ (DeviceQuestion::premiseHolds (c.now), c.premise);
        // A premise that holds is not enough: any change to the candidates or a remembered serial,
        // such as adding 9012 or remembering 1234, makes stands false.
        EXPECT_EQ (question.stands (c.now), c.stands);
    }
}

TEST (DeviceQuestionRules, AListenerThatLeavesAsItHearsIsNotCalledAgain)
{
    DeviceQuestion question;

    struct Leaving : DeviceQuestion::Listener
    {
        void deviceQuestionArose() override
        {
            ++heard;
            // Removing the listener not yet called, in the middle of notification, must keep it
            // from being called in this same round.
            question->removeListener (*other);
            // Removing itself too leaves no listener, so the second attempt with threeFree, which
            // would ask again, reaches nobody and first.heard stays 1.
            question->removeListener (*this);
        }

        DeviceQuestion* question = nullptr;
        DeviceQuestion::Listener* other = nullptr;
        int heard = 0;
    };

    // Registration order matters: first is notified before second, so its removal of second lands
    // before second's turn.
    Leaving first;
    CountingListener second;
    first.question = &question;
    first.other = &second;
    question.addListener (first);
    question.addListener (second);
    question.attempt (wantedWith (twoFree));
    question.attempt (wantedWith (threeFree));

    EXPECT_EQ (first.heard, 1);
    EXPECT_EQ (second.heard, 0) << "it left before its turn";
}
// The selector's rows and the question's candidates are one reading of the manager's list: a unit the user can pick
// has a CONNECT row and is a candidate; this instance's own has a row to release it and is none; a unit whose number is
// about to be read has no button and holds the question back; one whose number could not be read is left out.
TEST (DeviceQuestionRules, TheSelectorsRowsAndTheCandidatesReadTheListAlike)
{
    using Status = SolvaneHidManager::ConnectionStatus;
    int ownBridge = 0, other = 0;
    // The addresses of two ints serve as two distinct owner identities: own is passed to unitFrom
    // as this instance's, someoneElse as any other.
    auto* own = reinterpret_cast<HidDevice::Listener*> (&ownBridge);
    auto* someoneElse = reinterpret_cast<HidDevice::Listener*> (&other);

    // holdsBack means candidatesIn gives nullopt, so no question is possible until the number is
    // read.
    enum class Candidate { no, yes, holdsBack };

    const struct
    {
        juce::int64 serial;
        int status;
        HidDevice::Listener* owner;
        bool probeFailed;
        bool canAct;
        bool open;
        // Only yes adds the serial to the candidates; no leaves 1234 alone.
        Candidate candidate;
    } cases[] = {
        { 5, Status::free, nullptr, false, true, false, Candidate::yes },
        { 0, Status::free, nullptr, false, true, false, Candidate::yes },
        { 5, Status::inUse, own, false, true, true, Candidate::no },
        { 5, Status::inUse, someoneElse, false, false, true, Candidate::no },
        { 5, Status::busy, someoneElse, false, false, false, Candidate::no },
        { 5, Status::busy, own, false, false, false, Candidate::no },   // its own, being opened
        { -1, Status::busy, someoneElse, false, false, false, Candidate::no },
        { -1, Status::free, nullptr, false, false, false, Candidate::holdsBack },
        { -1, Status::free, nullptr, true, false, false, Candidate::no },   // unreadable
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "serial " << c.serial << ", status " << c.status << ", owner "
                                           << (c.owner == own ? "own" : c.owner == nullptr ? "none" : "other")
                                           << (c.probeFailed ? ", probe failed" : ""));
        Status s;
        s.serialNumber = c.serial;
        s.status = c.status;
        s.owner = c.owner;
        s.probeFailed = c.probeFailed;

        // The unit under test sits at index 0 beside closedFree (1234), which every case expects
        // as a candidate.
        const auto situation = wantedWith ({ SolvaneHardwareLink::unitFrom (s, own), closedFree (1234) });
        const auto rows = DeviceQuestion::rowsIn (situation);
        ASSERT_EQ (rows.size(), 2u);
        // Row is { serial, canAct, open }; for example, serial 5 inUse by own expects { 5, true,
        // true }, and by someoneElse { 5, false, true }.
        EXPECT_EQ (rows[0], (DeviceQuestion::Row { c.serial, c.canAct, c.open }));

        const auto candidates = DeviceQuestion::candidatesIn (situation);
        // For yes the two serials come back ascending, so serial 0 gives { 0, 1234 } and serial 5
        // gives { 5, 1234 }; for no only { 1234 }; for holdsBack nullopt.
        const auto expected = c.candidate == Candidate::yes ? std::optional<Units> (Units { std::min<juce::int64> (c.serial, 1234), std::max<juce::int64> (c.serial, 1234) })
                            : c.candidate == Candidate::no  ? std::optional<Units> (Units { 1234 })
                                                            : std::nullopt;
        EXPECT_EQ (candidates, expected);
        // canBePicked on the unit alone agrees with candidatesIn: true for yes rows only, and
        // false for both no and holdsBack.
        EXPECT_EQ (DeviceQuestion::canBePicked (SolvaneHardwareLink::unitFrom (s, own)), c.candidate == Candidate::yes);
    }
}
} // namespace
