#pragma once

#include "LinkerActionMessage.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>

/** The messages a linker or auto-Q rule has posted to itself and not yet applied, oldest first, each with its
    place in the order of all followers' messages. Each is also on its way as an action message; the manager may
    apply the oldest ones sooner (takeOldest), and the action messages that then arrive for them do nothing.
    Action messages arrive in the order they were posted, so the ones applied early are always the first to
    arrive. A message withdrawn before it is applied lands as the empty text, which writes nothing. Message
    thread. */
class PendingFollowerMessages
{
public:
    /** followsAGesture: the message follows an edit made inside a gesture (or is a gesture itself). */
    void posted (std::uint64_t sequence, const juce::String& text, bool followsAGesture)
    {
        pending.push_back ({ sequence, text, followsAGesture });
    }

    /** Whether a message still to be applied writes a value of the id. */
    bool holdsWriteOf (int id) const
    {
        return std::any_of (pending.begin(), pending.end(), [id] (const Message& m)
        {
            const auto message = m.withdrawn ? std::nullopt : LinkerActionMessage::fromString (m.text);
            return message.has_value() && message->command == LinkerActionMessage::setValue && message->id == id;
        });
    }

    bool holdsOneThatFollowsAGesture() const
    {
        return std::any_of (pending.begin(), pending.end(), [] (const Message& m) { return m.followsAGesture; });
    }

    /** For an action message now arriving with its text: the text to apply, none when it was applied already, the
        empty text when it was withdrawn. A message that was not posted (called directly) is applied. */
    std::optional<juce::String> arrived (const juce::String& text)
    {
        if (appliedEarly > 0)
        {
            --appliedEarly;
            return std::nullopt;
        }

        if (pending.empty())
            return text;

        const auto withdrawn = pending.front().withdrawn;
        pending.pop_front();
        return withdrawn ? juce::String() : text;
    }

    /** The number of the message whose action message arrives next, when it is still to be applied (not applied
        early, not withdrawn): what was started before it lands first. */
    std::optional<std::uint64_t> getArrivingSequence() const
    {
        if (appliedEarly > 0 || pending.empty() || pending.front().withdrawn)
            return std::nullopt;

        return pending.front().sequence;
    }

    /** Whether the message posted with this sequence number is still to be applied. */
    bool holds (std::uint64_t sequence) const
    {
        return std::any_of (pending.begin(), pending.end(), [sequence] (const Message& m) { return m.sequence == sequence; });
    }

    /** The message posted with this sequence number, if still to be applied, lands as nothing. */
    void withdraw (std::uint64_t sequence)
    {
        for (auto& m : pending)
        {
            if (m.sequence == sequence)
            {
                m.text = {};
                m.followsAGesture = false;
                m.withdrawn = true;
            }
        }
    }

    /** Whether the oldest message still to be applied follows an edit made inside a gesture. */
    bool oldestFollowsAGesture() const { return ! pending.empty() && pending.front().followsAGesture; }

    std::optional<std::uint64_t> getOldestSequence() const
    {
        if (pending.empty())
            return std::nullopt;

        return pending.front().sequence;
    }

    /** The oldest message, to apply now, ahead of its action message. */
    juce::String takeOldest()
    {
        jassert (! pending.empty());
        auto text = pending.front().text;
        pending.pop_front();
        ++appliedEarly;
        return text;
    }

private:
    struct Message
    {
        std::uint64_t sequence;
        juce::String text;
        bool followsAGesture;
        bool withdrawn = false;
    };

    std::deque<Message> pending;

    // action messages still on their way whose text was applied already
    int appliedEarly = 0;
};
