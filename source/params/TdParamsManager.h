#pragma once

#include "ListenerArray.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/** The parameter store through which every part of the program exchanges state.

    Automatable parameters are floats in real units, one per host parameter, with counted gestures; non-automatable
    parameters are juce::var values the host never sees. Both are addressed by small integer ids. Every change names
    its source (a listener, or null) and the source is never called back for its own change.

    Message thread only: no lock is taken. Other threads reach it through the host parameters (TdDawParameter) and
    ThreadBarierNonAutomatableParameter. */
class TdDawParameter;

class TdParamsManager
{
public:
    /** A listener of automatable parameters. Override the id-only forms to get the source rule for free; override
        the source-taking forms to decide by the kind of source yourself. */
    class AutomatableParamListener
    {
    public:
        /** What kind of writer a listener is when it is the source of a change. */
        enum class SourceKind
        {
            other,
            host,       // a host parameter passing on host automation
            hardware,   // a hardware parameter passing on a change made on the unit
            autoQ,      // an auto-Q rule setting a bandwidth
            linker      // a stereo or engage linker mirroring a change onto the other channel
        };

        /** Linkers and auto-Q rules: they write what follows from someone else's change, never an edit of
            their own. */
        bool isFollower() const noexcept
        {
            const auto kind = getSourceKind();
            return kind == SourceKind::autoQ || kind == SourceKind::linker;
        }

        virtual ~AutomatableParamListener() = default;

        virtual void paramValueChanged (AutomatableParamListener* source, int id, float value)
        {
            if (source != this)
                paramValueChanged (id, value);
        }

        virtual void paramValueChanged (int /*id*/, float /*value*/) {}

        virtual void paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
        {
            if (source != this)
                paramGestureChanged (id, starting);
        }

        virtual void paramGestureChanged (int /*id*/, bool /*starting*/) {}

        virtual SourceKind getSourceKind() const noexcept { return SourceKind::other; }
    };

    /** A listener of non-automatable parameters. Override the id-only form to get the source rule (a writer is never
        told of its own change); override the source-taking form to hear every write with its writer. */
    class NonAutomatableParamListener
    {
    public:
        virtual ~NonAutomatableParamListener() = default;

        virtual void nonAutomatableParamValueChanged (NonAutomatableParamListener* source, int id, const juce::var& value)
        {
            if (source != this)
                nonAutomatableParamValueChanged (id, value);
        }

        virtual void nonAutomatableParamValueChanged (int id, juce::var value) = 0;
    };

    /** Whether a new listener is called back at once with the current value. */
    enum ListenerInitState
    {
        callBackNow = 0,
        registerOnly = 1
    };

    /** One automatable slot. */
    class AutomatableParameter
    {
    public:
        AutomatableParameter (TdParamsManager& owner, int index, juce::AudioProcessorParameter* hostParameter);

        /** v snapped to the legal values of the host parameter's range (non-finite values give the range's start);
            unchanged when the host parameter is not a TdDawParameter. */
        float snapToLegalValue (float v) const;

        juce::AudioProcessorParameter* const hostParameter;
        ListenerArray<AutomatableParamListener> listeners;
        TdParamsManager& owner;
        const int index;
        float value = 0.0f;
        int gestureCount = 0;

        JUCE_DECLARE_NON_COPYABLE (AutomatableParameter)
    };

    /** One non-automatable slot. */
    struct NonAutomatableParamData
    {
        juce::var value;
        ListenerArray<NonAutomatableParamListener> listeners;
    };

    /** Marks writes that set both channels (or every id) together, such as a recall, paste or undo: while one is
        open the linkers mirror nothing, since the other side is written by the same operation. Nestable. */
    class BulkWriteScope
    {
    public:
        explicit BulkWriteScope (TdParamsManager& m) : manager (m) { ++manager.bulkWriteDepth; }
        ~BulkWriteScope() { --manager.bulkWriteDepth; }

    private:
        TdParamsManager& manager;
        JUCE_DECLARE_NON_COPYABLE (BulkWriteScope)
    };

    /** The processor is only kept, never called: the manager is built before the processor's base. */
    explicit TdParamsManager (juce::AudioProcessor& processor);
    virtual ~TdParamsManager();

    juce::AudioProcessor& getProcessor() const noexcept { return processor; }

    //==============================================================================
    /** Adds the automatable slot of p; its id is the number of slots before it. A null p adds nothing. */
    void addHostParameter (juce::AudioProcessorParameter* p);

    /** As above, and keeps p until releaseHostParameters() hands it to the audio processor. */
    void addHostParameter (std::unique_ptr<juce::AudioProcessorParameter> p);

    /** Hands over the host parameters still owned here, in id order, for the audio processor to own. */
    std::vector<std::unique_ptr<juce::AudioProcessorParameter>> releaseHostParameters();

    int getNumParams() const noexcept { return automatableParams.size(); }
    int getNumNonAutomatableParams() const noexcept { return nonAutomatableParams.size(); }

    /** The host parameter of an id, or null. */
    juce::AudioProcessorParameter* getHostParameter (int id) const noexcept;

    /** The slot of an id, or null. */
    AutomatableParameter* getAutomatableParameter (int id) const noexcept;

    //==============================================================================
    void addParamListener (AutomatableParamListener* l, int id, ListenerInitState state);
    void removeParamListener (AutomatableParamListener* l, int id);
    void addNonAutomatableParamListener (NonAutomatableParamListener* l, int id, ListenerInitState state);
    void removeNonAutomatableParamListener (NonAutomatableParamListener* l, int id);

    /** The value of an id, or 0 for an id outside the list. */
    float getParamValue (int id) const noexcept;

    /** A copy of the value of an id, or an int -1 for an id outside the list. */
    juce::var getNonAutomatableParamValue (int id) const;

    /** The open gestures on an id (0 outside the list). */
    int getGestureCount (int id) const noexcept;

    /** How many listeners follow a non-automatable id (0 outside the list): views that close must leave none. */
    int getNumNonAutomatableListeners (int id) const noexcept;

    bool isInBulkWrite() const noexcept { return bulkWriteDepth > 0; }

    /** Moves with every write of a value or setting: a copy of the state kept aside is out of date once it has. */
    std::uint64_t getChangeCount() const noexcept { return changeCount; }

    //==============================================================================
    /** The kinds of what is started and lands later: each takes a number on the one clock when it is started, and
        the door lands them in the order of their numbers whatever their kind. */
    enum class Kind
    {
        command,      // a menu-bar command clicked, carried out on its turn
        hostWrite,    // a host's write from a thread of its own, waiting in its host parameter
        follower,     // a stereo mirror or an auto-Q bandwidth that follows a change
        recall,       // a snapshot switch's recall of its row
        unitRecall,   // the recall of the unit's settings, on its round trip with the unit
        restore       // a host's restore handed over by a thread that could not wait for the message thread
    };

    /** A set of kinds: what a pass of the door lands. */
    class Kinds
    {
    public:
        Kinds (std::initializer_list<Kind> kinds) noexcept
        {
            for (auto kind : kinds)
                bits |= bitOf (kind);
        }

        static Kinds all() noexcept { return Kinds (~0u); }
        bool has (Kind kind) const noexcept { return (bits & bitOf (kind)) != 0; }

    private:
        explicit Kinds (unsigned b) noexcept : bits (b) {}
        static unsigned bitOf (Kind kind) noexcept { return 1u << (unsigned) kind; }
        unsigned bits = 0;
    };

    /** Something that holds what is on its way (a linker's or auto-Q rule's messages, a snapshot's recall, the command
        queue, the unit's recall, a restore handed over), oldest first; the door lands it. Host writes wait in their
        host parameters instead. */
    class Follower
    {
    public:
        using Kind = TdParamsManager::Kind;

        virtual ~Follower() = default;

        /** The kind of what it holds. */
        virtual Kind getKind() const { return Kind::follower; }

        /** The number of the oldest of what it holds that may land now, or none. */
        virtual std::optional<std::uint64_t> getOldestPendingSequence() const = 0;

        /** Lands that now; its own turn, still on its way, then does nothing. */
        virtual void landOldest() = 0;

        /** Whether a message not yet landed follows an edit made inside a gesture. */
        virtual bool hasPendingThatFollowsAGesture() const { return false; }

        /** Whether a message on its way may write the id: a later edit of it lets that land first. */
        virtual bool mayWriteOnItsWay (int /*id*/) const { return false; }
    };

    /** What is on its way registers while it lives. */
    void addFollower (Follower* follower);
    void removeFollower (Follower* follower);

    /** One clock for everything started and not yet landed (a command, a host write, a follower's message, a
        recall): each takes the next number, so what was started first can land first whatever its kind. Any
        thread, lock-free. */
    std::uint64_t nextSequence() noexcept { return clock.fetch_add (1, std::memory_order_relaxed) + 1; }

    /** The number taken last: everything started so far has one no greater. */
    std::uint64_t latestSequence() const noexcept { return clock.load (std::memory_order_relaxed); }

    /** The place of a follower's message in the order of everything started: while something started earlier lands
        (LandingScope), what it sets off takes its number, so it lands right after it and before anything started
        later; otherwise the next number. Message thread. */
    std::uint64_t nextFollowerSequence() noexcept;

    /** While one lives, what was started with the number given is landing, on whatever turn: a mirror, an auto-Q
        bandwidth or a recall that it sets off belongs to it. Nestable. Message thread. */
    class LandingScope
    {
    public:
        LandingScope (TdParamsManager& m, std::optional<std::uint64_t> sequence)
            : manager (m), outer (manager.landingSequence)
        {
            if (sequence.has_value())
                manager.landingSequence = sequence;
        }

        ~LandingScope() { manager.landingSequence = outer; }

    private:
        TdParamsManager& manager;
        const std::optional<std::uint64_t> outer;
        JUCE_DECLARE_NON_COPYABLE (LandingScope)
    };

    /** While one lives, the action started with the number given is being carried out (a command on its turn): the
        door called without a number stops at it, so the action acts on what stood when it was started. Nestable.
        Message thread. */
    class ActionScope
    {
    public:
        ActionScope (TdParamsManager& m, std::uint64_t sequence)
            : manager (m), outer (std::exchange (manager.actionSequence, sequence)) {}

        ~ActionScope() { manager.actionSequence = outer; }

    private:
        TdParamsManager& manager;
        const std::optional<std::uint64_t> outer;
        JUCE_DECLARE_NON_COPYABLE (ActionScope)
    };

    /** The number of the action being carried out (ActionScope), if any. */
    std::optional<std::uint64_t> getActionSequence() const noexcept { return actionSequence; }

    /** The door, the one way anything on its way lands, oldest first whatever its kind, each in its own snapshot,
        channel and step. It lands what it waits for, the kinds given started with a number no greater than upTo,
        and before each of those whatever was started earlier, of any kind; what a landing sets off (a mirror, a
        bandwidth, a switch's recall) takes its number and lands right after it. Nothing started after the last of
        what it waits for lands: an edit waits for the commands clicked before it, not for the mirror of another
        control, which keeps its own turn. Without upTo, the door stops at the action being carried out
        (ActionScope), or at everything started so far.
        Rules of the door: commands and host writes started while it lands keep their own turns; a command that
        only opens a window always does. Nothing lands while the door, or a recall on its own turn, is landing
        something already (what that lands stays whole): the door answers false then. Message thread, or a host
        thread that holds the message manager lock. */
    bool land (std::optional<std::uint64_t> upTo = std::nullopt, Kinds kinds = Kinds::all());

    /** Whether the door, or a recall on its own turn, is landing something now. */
    bool isLanding() const noexcept { return landing; }

    /** Whether a restore handed over is on its way (Kind::restore). */
    bool hasActionOnItsWay() const;

    /** Whether a follower's message on its way may write the id (Follower::mayWriteOnItsWay). */
    bool hasFollowerWriteOnItsWay (int id) const;

    /** Whether a follower message still on its way follows an edit made inside a gesture: an edit's step. */
    bool hasPendingFollowerMessagesOfAGesture() const;

    /** Whether anything of the kinds given is on its way (host writes: waiting in their host parameters). */
    bool hasOnItsWay (Kinds kinds) const;

    /** A follower calls this once one of its messages has landed, also one that wrote nothing (the end of a
        mirrored gesture the other side never opened). */
    virtual void followerMessageLanded() {}

    //==============================================================================
    /** Stores the value and tells every listener but the source. Non-finite values are ignored. */
    virtual void setParamValue (AutomatableParamListener* source, int id, float value);

    /** Gestures are counted per id: listeners hear the first begin and the last end. */
    virtual void beginParamGesture (AutomatableParamListener* source, int id);
    virtual void endParamGesture (AutomatableParamListener* source, int id);

    /** Stores a deep copy of the value and tells every listener but the source, changed or not. */
    virtual void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value);

    //==============================================================================
    /** The place of a host write in the order of everything started; any thread, lock-free. */
    std::uint64_t nextHostWriteSequence() noexcept { return nextSequence(); }

    /** Called by a host parameter, on any thread, once a host write from a thread other than the message thread
        waits in it; lock-free. */
    void hostWriteArrived() noexcept;

    //==============================================================================
    /** What a host parameter tells the host about a change of the model. */
    enum class HostNotice { begin, change, end };

    /** While one lives (a save: the host must not be called from inside its own save), host parameters keep what
        they would tell the host; it is told in order on a later turn of the message thread, after the save has
        returned. Nestable. Message thread, or a host thread that holds the message manager lock. */
    class HostNoticeHold
    {
    public:
        /** What the host hears once the hold ends: every notice in order (a save), or only the values that
            changed, once each, as changes without gestures (a host's restore: the host set them, no hand moved). */
        enum class Told { everything, changedValues };

        explicit HostNoticeHold (TdParamsManager& m, Told told = Told::everything);
        ~HostNoticeHold();

    private:
        TdParamsManager& manager;
        const Told told;
        JUCE_DECLARE_NON_COPYABLE (HostNoticeHold)
    };

    bool areHostNoticesHeld() const noexcept { return hostNoticeHolds > 0; }

    /** Keeps a notice of the host parameter of an id for later (see HostNoticeHold). */
    void holdHostNotice (int id, HostNotice notice);

    /** The turn of host writes handed over from the host's threads (the pump's timer, ten times a second): through the
        door, what was started up to the newest of them lands. A turn that finds the door busy leaves them for the next
        turn. Message thread. */
    void hostWritesTurn();

    /** The host parameter whose write waits with the lowest number no greater than limit, and that number; null
        when none does. Message thread. */
    std::pair<TdDawParameter*, std::uint64_t> getOldestPendingHostWrite (std::uint64_t limit) const;


protected:
    /** Appends the next non-automatable slot; owners call it while they are constructed. */
    void addNonAutomatableParam (const juce::var& defaultValue);

    /** The followers registered, in the order they registered. */
    const std::vector<Follower*>& getFollowers() const noexcept { return followers; }

    /** Stores an automatable value and calls every listener of the id with the source. */
    void storeAndNotify (AutomatableParamListener* source, int id, float value);

    // the door, or a recall on its own turn, is landing something: nothing else lands meanwhile
    bool landing = false;

private:
    class HostWritePump;
    class HeldHostNotices;

    juce::AudioProcessor& processor;
    std::vector<std::unique_ptr<juce::AudioProcessorParameter>> ownedHostParameters;
    juce::OwnedArray<AutomatableParameter> automatableParams;
    juce::OwnedArray<NonAutomatableParamData> nonAutomatableParams;
    int bulkWriteDepth = 0;
    std::uint64_t changeCount = 0;
    static constexpr int maximumLandings = 100000;
    std::vector<Follower*> followers;

    // set by host parameters on any thread, taken by the pump on the message thread
    std::atomic<bool> hostWritesPending { false };

    // the one clock of what is started: host writes take their numbers on the host's threads
    std::atomic<std::uint64_t> clock { 0 };

    // the number of what is landing now (LandingScope), which what it sets off takes
    std::optional<std::uint64_t> landingSequence;

    // the number of the action being carried out (ActionScope)
    std::optional<std::uint64_t> actionSequence;
    std::unique_ptr<HostWritePump> hostWritePump;
    int hostNoticeHolds = 0;
    int changedValuesOnlyHolds = 0;
    std::unique_ptr<HeldHostNotices> heldHostNotices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdParamsManager)
};
