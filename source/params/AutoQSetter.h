#pragma once

#include "LinkerActionMessage.h"
#include "PendingFollowerMessages.h"
#include "TdParamsManager.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

/** Makes a band's bandwidth follow its gain while the band's auto-Q switch is on. The bandwidth is posted to itself
    as an action message and written one turn later with this rule as the source (or sooner, when the manager
    delivers what followers have pending). Gain changes from host automation
    or the unit, and writes inside a TdParamsManager::BulkWriteScope, are left alone; so is the switch itself when
    the unit or a bulk write turns it on, as they bring the bandwidth with it. Message thread only. */
class AutoQSetter : public juce::ActionListener,
                    public juce::ActionBroadcaster,
                    public TdParamsManager::AutomatableParamListener,
                    private TdParamsManager::Follower
{
public:
    AutoQSetter (TdParamsManager& manager, int gainId, int bandwidthId, int autoQId);
    ~AutoQSetter() override;

    bool isAutoQOn() const noexcept { return autoQOn.load(); }

    /** The bandwidth (Q) that auto-Q gives a gain in dB. */
    static float bandwidthForGain (float gainDb) noexcept;

    void actionListenerCallback (const juce::String& message) override;
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::AutomatableParamListener::paramGestureChanged;
    SourceKind getSourceKind() const noexcept override { return SourceKind::autoQ; }

private:
    void post (int command, float value);
    std::optional<std::uint64_t> getOldestPendingSequence() const override { return pending.getOldestSequence(); }
    void landOldest() override { apply (pending.takeOldest()); }
    void apply (const juce::String& text);
    bool hasPendingThatFollowsAGesture() const override { return pending.holdsOneThatFollowsAGesture(); }
    bool mayWriteOnItsWay (int id) const override { return pending.holdsWriteOf (id); }

    TdParamsManager& manager;
    const int gainId;
    const int bandwidthId;
    const int autoQId;
    std::atomic<bool> autoQOn { false };

    // Bandwidth gesture begins posted whose ends are not posted yet; message thread.
    int bandwidthBeginsPosted = 0;

    PendingFollowerMessages pending;
};
