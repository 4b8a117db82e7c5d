#include "TdParamsManager.h"

#include "ParamRanges.h"
#include "TdDawParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

/** Hands host writes over to the message thread. The host may write from its audio thread, where posting a
    message would lock, so host parameters only raise a flag and this timer collects the writes. */
class TdParamsManager::HostWritePump : private juce::Timer
{
public:
    explicit HostWritePump (TdParamsManager& m) : manager (m) { startTimer (intervalMs); }
    ~HostWritePump() override { stopTimer(); }

    static constexpr int intervalMs = 10;

private:
    void timerCallback() override { manager.hostWritesTurn(); }

    TdParamsManager& manager;
};

/** The notices held while a host saved, told on a later turn of the message thread in the order they were made. */
class TdParamsManager::HeldHostNotices : private juce::AsyncUpdater
{
public:
    explicit HeldHostNotices (TdParamsManager& m) : manager (m) {}
    ~HeldHostNotices() override { cancelPendingUpdate(); }

    void add (int id, HostNotice notice, bool changedValuesOnly)
    {
        if (changedValuesOnly)
        {
            if (notice != HostNotice::change
                || std::find (held.begin(), held.end(), std::pair<int, HostNotice> { id, notice }) != held.end())
                return;
        }

        held.push_back ({ id, notice });
    }

    // the turn is posted once the hold ends: the host hears nothing before its call has returned
    void tellLater()
    {
        if (! held.empty())
            triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        // a host that saves again from inside a notice holds what that save lands for a turn after this one
        auto told = std::exchange (held, {});

        for (const auto& [id, notice] : told)
            if (auto* daw = dynamic_cast<TdDawParameter*> (manager.getHostParameter (id)))
                daw->tellHost (notice);
    }

    TdParamsManager& manager;
    std::vector<std::pair<int, HostNotice>> held;
};

//==============================================================================
TdParamsManager::HostNoticeHold::HostNoticeHold (TdParamsManager& m, Told t) : manager (m), told (t)
{
    ++manager.hostNoticeHolds;

    if (told == Told::changedValues)
        ++manager.changedValuesOnlyHolds;
}

TdParamsManager::HostNoticeHold::~HostNoticeHold()
{
    if (told == Told::changedValues)
        --manager.changedValuesOnlyHolds;

    if (--manager.hostNoticeHolds == 0)
        manager.heldHostNotices->tellLater();
}

void TdParamsManager::holdHostNotice (int id, HostNotice notice)
{
    heldHostNotices->add (id, notice, changedValuesOnlyHolds > 0);
}

//==============================================================================
TdParamsManager::AutomatableParameter::AutomatableParameter (TdParamsManager& o, int i, juce::AudioProcessorParameter* p)
    : hostParameter (p), owner (o), index (i)
{
}

float TdParamsManager::AutomatableParameter::snapToLegalValue (float v) const
{
    if (auto* daw = dynamic_cast<TdDawParameter*> (hostParameter))
        return (float) ParamRanges::snapToLegalValue (daw->getRange(), (double) v);

    return v;
}

//==============================================================================
TdParamsManager::TdParamsManager (juce::AudioProcessor& p)
    : processor (p), hostWritePump (std::make_unique<HostWritePump> (*this)),
      heldHostNotices (std::make_unique<HeldHostNotices> (*this))
{
}

TdParamsManager::~TdParamsManager()
{
    hostWritePump.reset();
    heldHostNotices.reset();
    nonAutomatableParams.clear();
    automatableParams.clear();
}

void TdParamsManager::addHostParameter (juce::AudioProcessorParameter* p)
{
    if (p == nullptr)
        return;

    auto* slot = new AutomatableParameter (*this, automatableParams.size(), p);

    if (auto* daw = dynamic_cast<TdDawParameter*> (p))
        slot->value = (float) daw->getRange().convertFrom0to1 ((double) daw->getDefaultValue());

    if (auto* listener = dynamic_cast<AutomatableParamListener*> (p))
        slot->listeners.add (listener);

    automatableParams.add (slot);
}

void TdParamsManager::addHostParameter (std::unique_ptr<juce::AudioProcessorParameter> p)
{
    if (p == nullptr)
        return;

    addHostParameter (p.get());
    ownedHostParameters.push_back (std::move (p));
}

std::vector<std::unique_ptr<juce::AudioProcessorParameter>> TdParamsManager::releaseHostParameters()
{
    return std::exchange (ownedHostParameters, {});
}

juce::AudioProcessorParameter* TdParamsManager::getHostParameter (int id) const noexcept
{
    auto* slot = getAutomatableParameter (id);
    return slot != nullptr ? slot->hostParameter : nullptr;
}

TdParamsManager::AutomatableParameter* TdParamsManager::getAutomatableParameter (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, automatableParams.size()) ? automatableParams.getUnchecked (id) : nullptr;
}

void TdParamsManager::addNonAutomatableParam (const juce::var& defaultValue)
{
    auto* slot = new NonAutomatableParamData();
    slot->value = defaultValue.clone();
    nonAutomatableParams.add (slot);
}

//==============================================================================
void TdParamsManager::addParamListener (AutomatableParamListener* l, int id, ListenerInitState state)
{
    auto* slot = getAutomatableParameter (id);

    if (slot == nullptr || l == nullptr)
        return;

    slot->listeners.add (l);

    if (state == callBackNow)
        l->paramValueChanged (nullptr, id, slot->value);
}

void TdParamsManager::removeParamListener (AutomatableParamListener* l, int id)
{
    if (auto* slot = getAutomatableParameter (id))
        slot->listeners.remove (l);
}

void TdParamsManager::addNonAutomatableParamListener (NonAutomatableParamListener* l, int id, ListenerInitState state)
{
    if (! juce::isPositiveAndBelow (id, nonAutomatableParams.size()) || l == nullptr)
        return;

    auto* slot = nonAutomatableParams.getUnchecked (id);
    slot->listeners.add (l);

    if (state == callBackNow)
        l->nonAutomatableParamValueChanged (id, slot->value);
}

void TdParamsManager::removeNonAutomatableParamListener (NonAutomatableParamListener* l, int id)
{
    if (! juce::isPositiveAndBelow (id, nonAutomatableParams.size()))
        return;

    auto* slot = nonAutomatableParams.getUnchecked (id);
    slot->listeners.remove (l);
    slot->listeners.minimiseStorage();
}

float TdParamsManager::getParamValue (int id) const noexcept
{
    auto* slot = getAutomatableParameter (id);
    return slot != nullptr ? slot->value : 0.0f;
}

juce::var TdParamsManager::getNonAutomatableParamValue (int id) const
{
    if (! juce::isPositiveAndBelow (id, nonAutomatableParams.size()))
        return juce::var (-1);

    return nonAutomatableParams.getUnchecked (id)->value;
}

int TdParamsManager::getNumNonAutomatableListeners (int id) const noexcept
{
    if (! juce::isPositiveAndBelow (id, nonAutomatableParams.size()))
        return 0;

    return nonAutomatableParams.getUnchecked (id)->listeners.size();
}

int TdParamsManager::getGestureCount (int id) const noexcept
{
    auto* slot = getAutomatableParameter (id);
    return slot != nullptr ? slot->gestureCount : 0;
}

//==============================================================================
void TdParamsManager::setParamValue (AutomatableParamListener* source, int id, float value)
{
    if (getAutomatableParameter (id) == nullptr || ! std::isfinite (value))
        return;

    storeAndNotify (source, id, value);
}

void TdParamsManager::storeAndNotify (AutomatableParamListener* source, int id, float value)
{
    auto* slot = getAutomatableParameter (id);

    if (slot == nullptr)
        return;

    slot->value = value;
    ++changeCount;

    // the value is read again for each listener: one that writes the same id passes the newer value on
    slot->listeners.call ([source, id, slot] (AutomatableParamListener* l) { l->paramValueChanged (source, id, slot->value); });
}

std::uint64_t TdParamsManager::nextFollowerSequence() noexcept
{
    return landingSequence.has_value() ? *landingSequence : nextSequence();
}

void TdParamsManager::addFollower (Follower* follower)
{
    if (follower != nullptr && std::find (followers.begin(), followers.end(), follower) == followers.end())
        followers.push_back (follower);
}

void TdParamsManager::removeFollower (Follower* follower)
{
    followers.erase (std::remove (followers.begin(), followers.end(), follower), followers.end());
}

bool TdParamsManager::hasPendingFollowerMessagesOfAGesture() const
{
    return std::any_of (followers.begin(), followers.end(),
                        [] (const Follower* f) { return f->hasPendingThatFollowsAGesture(); });
}

bool TdParamsManager::hasActionOnItsWay() const
{
    return hasOnItsWay ({ Kind::restore });
}

bool TdParamsManager::hasFollowerWriteOnItsWay (int id) const
{
    return std::any_of (followers.begin(), followers.end(), [id] (const Follower* f) { return f->mayWriteOnItsWay (id); });
}

bool TdParamsManager::hasOnItsWay (Kinds kinds) const
{
    if (kinds.has (Kind::hostWrite) && getOldestPendingHostWrite (std::numeric_limits<std::uint64_t>::max()).first != nullptr)
        return true;

    return std::any_of (followers.begin(), followers.end(), [kinds] (const Follower* f)
    {
        return kinds.has (f->getKind()) && f->getOldestPendingSequence().has_value();
    });
}

bool TdParamsManager::land (std::optional<std::uint64_t> upTo, Kinds kinds)
{
    if (landing)
        return false;

    const juce::ScopedValueSetter<bool> landingNow (landing, true);
    const auto limit = upTo.value_or (actionSequence.value_or (latestSequence()));
    const auto startedBeforeDoor = latestSequence();

    // What the door itself sets off (a mirror, a bandwidth, a switch's recall) lands right after what set it off,
    // ahead of anything else; the rest lands in the order it was started, up to the limit. Commands and host writes
    // started while the door lands keep their own turns.
    using Rank = std::pair<int, std::uint64_t>;
    const auto rankOf = [startedBeforeDoor] (std::uint64_t s) { return Rank { s > startedBeforeDoor ? 0 : 1, s }; };

    const auto isEligible = [limit, startedBeforeDoor] (Kind kind, std::uint64_t s)
    {
        const auto setOffByTheDoor = kind != Kind::command && kind != Kind::hostWrite && s > startedBeforeDoor;
        return s <= limit || setOffByTheDoor;
    };

    // The kinds given say what the call waits for; whatever was started before one of those lands before it, of any
    // kind, as the clock has it. The door stops once nothing of those kinds waits and what they set off (which takes
    // their numbers) has landed.
    std::uint64_t reach = 0;

    for (int landed = 0; landed < maximumLandings; ++landed)
    {
        std::optional<Rank> best;
        Follower* bestFollower = nullptr;
        TdDawParameter* bestHostWrite = nullptr;
        bool awaited = false;

        if (const auto [parameter, sequence] = getOldestPendingHostWrite (limit); parameter != nullptr)
        {
            best = rankOf (sequence);
            bestHostWrite = parameter;
            awaited = kinds.has (Kind::hostWrite);
        }

        // in the order they registered where numbers are equal: what a landing sets off shares its number
        for (auto* follower : followers)
        {
            const auto kind = follower->getKind();

            if (const auto sequence = follower->getOldestPendingSequence(); sequence.has_value() && isEligible (kind, *sequence))
            {
                awaited = awaited || kinds.has (kind);

                if (! best.has_value() || rankOf (*sequence) < *best)
                {
                    best = rankOf (*sequence);
                    bestFollower = follower;
                    bestHostWrite = nullptr;
                }
            }
        }

        // What a landing sets off lands with it, except the unit's recall, which a pass that does not wait for it
        // leaves to the next action that would overtake it: the unit has yet to take it up.
        if (! best.has_value())
            break;

        const auto bestKind = bestHostWrite != nullptr ? Kind::hostWrite : bestFollower->getKind();

        if (best->first != 0 && ! awaited && (best->second > reach || bestKind == Kind::unitRecall))
            break;

        if (kinds.has (bestKind))
            reach = std::max (reach, best->second);

        const LandingScope landingIt (*this, best->second);

        if (bestHostWrite != nullptr)
            bestHostWrite->landPendingHostWrite();
        else
            bestFollower->landOldest();
    }

    return true;
}

void TdParamsManager::beginParamGesture (AutomatableParamListener* source, int id)
{
    auto* slot = getAutomatableParameter (id);

    if (slot == nullptr)
        return;

    if (slot->gestureCount++ == 0)
        slot->listeners.call ([source, id] (AutomatableParamListener* l) { l->paramGestureChanged (source, id, true); });
}

void TdParamsManager::endParamGesture (AutomatableParamListener* source, int id)
{
    auto* slot = getAutomatableParameter (id);

    // an end without an open gesture would leave the count below 0 and swallow the next gesture's start
    if (slot == nullptr || slot->gestureCount <= 0)
        return;

    if (--slot->gestureCount == 0)
        slot->listeners.call ([source, id] (AutomatableParamListener* l) { l->paramGestureChanged (source, id, false); });
}

void TdParamsManager::setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value)
{
    if (! juce::isPositiveAndBelow (id, nonAutomatableParams.size()))
        return;

    auto* slot = nonAutomatableParams.getUnchecked (id);
    slot->value = value.clone();
    ++changeCount;

    slot->listeners.call ([source, id, slot] (NonAutomatableParamListener* l) { l->nonAutomatableParamValueChanged (source, id, slot->value); });
}

//==============================================================================
void TdParamsManager::hostWriteArrived() noexcept
{
    hostWritesPending.store (true, std::memory_order_release);
}

void TdParamsManager::hostWritesTurn()
{
    if (! hostWritesPending.exchange (false, std::memory_order_acq_rel))
        return;

    // What was started before the newest write lands before it, whatever its kind; what came after keeps its turn.
    // Writes to one id collapse into its latest, which takes the place of that latest write: a snapshot switch
    // followed by an edit lands the edit in the snapshot switched to.
    std::optional<std::uint64_t> newest;

    for (auto* slot : automatableParams)
        if (auto* daw = dynamic_cast<TdDawParameter*> (slot->hostParameter); daw != nullptr && daw->hasPendingHostWrite())
            newest = std::max (newest.value_or (0), daw->getPendingHostWriteSequence());

    // a door under way lands them in its order, or leaves them to the next turn
    if (newest.has_value() && ! land (*newest))
        hostWriteArrived();
}

std::pair<TdDawParameter*, std::uint64_t> TdParamsManager::getOldestPendingHostWrite (std::uint64_t limit) const
{
    TdDawParameter* oldest = nullptr;
    std::uint64_t oldestSequence = 0;

    for (auto* slot : automatableParams)
    {
        auto* daw = dynamic_cast<TdDawParameter*> (slot->hostParameter);

        if (daw == nullptr || ! daw->hasPendingHostWrite())
            continue;

        const auto sequence = daw->getPendingHostWriteSequence();

        if (sequence <= limit && (oldest == nullptr || sequence < oldestSequence))
        {
            oldest = daw;
            oldestSequence = sequence;
        }
    }

    return { oldest, oldestSequence };
}