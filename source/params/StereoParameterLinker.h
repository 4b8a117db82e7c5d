#pragma once

#include "LinkerActionMessage.h"
#include "PendingFollowerMessages.h"
#include "TdParamsManager.h"

#include <juce_events/juce_events.h>

#include <atomic>

/** Mirrors the changes of one control onto the same control of the other channel while the channels are linked
    (stereo mode). A change is posted to itself as an action message and written one message-thread turn later,
    with this linker as the source, so it never bounces back; the manager's door may land it sooner
    (TdParamsManager::land). Host automation, the unit and auto-Q rules set both
    channels themselves and are not mirrored; writes inside a TdParamsManager::BulkWriteScope are not mirrored
    either. Message thread only. */
class StereoParameterLinker : public juce::ActionListener,
                              public juce::ActionBroadcaster,
                              public TdParamsManager::AutomatableParamListener,
                              private TdParamsManager::Follower
{
public:
    StereoParameterLinker (TdParamsManager& manager, int leftId, int rightId);
    ~StereoParameterLinker() override;

    bool isLinked() const noexcept { return linked.load(); }

    void actionListenerCallback (const juce::String& message) override;
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::AutomatableParamListener::paramGestureChanged;
    SourceKind getSourceKind() const noexcept override { return SourceKind::linker; }

protected:
    /** Whether a value change from this source is mirrored. */
    virtual bool mirrorsValuesFrom (AutomatableParamListener* source) const;

    /** Posts a value to the other id of the pair while linked; the sequence number of the message posted, if any. */
    std::optional<std::uint64_t> mirrorValue (int id, float value);

    /** Posts a message to itself; its sequence number. */
    std::uint64_t post (const LinkerActionMessage& message);

    /** Whether the message posted with this sequence number is still to be applied. */
    bool isOnItsWay (std::uint64_t sequence) const { return pending.holds (sequence); }

    /** The message posted with this sequence number, if still to be applied, lands as nothing. */
    void withdraw (std::uint64_t sequence) { pending.withdraw (sequence); }

    /** Stores whether the pair is linked. Once linked, a gesture already held on either id gets its mirror. */
    void setLinked (bool nowLinked);

    /** Whether "EQ MODE" holds stereo. */
    static bool isStereoMode (float mode) noexcept;

    TdParamsManager& manager;
    const int leftId;
    const int rightId;
    std::atomic<bool> linked { false };

private:
    std::optional<std::uint64_t> getOldestPendingSequence() const override { return pending.getOldestSequence(); }
    void landOldest() override
    {
        const auto followsAGesture = pending.oldestFollowsAGesture();
        apply (pending.takeOldest(), followsAGesture);
    }
    bool hasPendingThatFollowsAGesture() const override { return pending.holdsOneThatFollowsAGesture(); }

    bool mayWriteOnItsWay (int id) const override
    {
        return pending.holdsWriteOf (id);
    }

    /** Applies a message this linker posted; followsAGesture as it was posted. */
    void apply (const juce::String& text, bool followsAGesture);

    /** Opens or closes a mirrored gesture on one id of the pair. A gesture is opened only where none is open,
        and only a gesture this linker opened is closed: when both sides start gestures of their own in the same
        turn (the unit moving both channels), each mirror would otherwise raise the other side's count, the
        ends would never be heard, and both host parameters would stay in a gesture for good. */
    void applyMirroredGesture (int id, bool starting);

    /** A gesture held on either id while the pair becomes linked (a drag begun in DUAL, and the host returns to
        STEREO) goes on writing, and its writes are mirrored from now on: the mirror's gesture on the other id opens
        now and ends with the held one, so the host hears every mirrored write inside a gesture. */
    void mirrorHeldGestures();

    bool mirroredGestureOpen[2] { false, false };   // left, right

    // Begins posted for the other side of a gesture on the left (right) id whose ends are not
    // posted yet: their ends are posted whether or not the pair is still linked.
    int mirroredBeginsPosted[2] { 0, 0 };

    PendingFollowerMessages pending;
};
