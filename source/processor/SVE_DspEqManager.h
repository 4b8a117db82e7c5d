#pragma once

#include "SVE_DspEq.h"

#include <params/TdParamsManager.h>

#include <array>
#include <atomic>

/**
    Turns filter audition into settings of the audition filters: listens to "AUDITING OPTION",
    "FILTER AUDITION (LEFT)" / "(RIGHT)", "EQ MODE" and the parameters of every auditionable
    section, and decides per channel the high-pass and low-pass sides, whether the other channel
    is attenuated, and the routing mode that the filters apply after both channels
    (SVE_DspEq::processRouting):

    0 nothing to route; 1 / 2 dual mono with channel 0 / 1 auditioned (the other one is muted by
    its gain ramp); 3 / 4 mid/side with channel 0 (mid) / 1 (side) auditioned, which is then
    copied over the other channel.

    Threads: constructed, registered and notified on the message thread (addAllParamListeners
    on the thread that prepares playback); the audio thread calls only getDspEq()'s
    processChannel and processRouting, and getRoutingMode. Decisions reach the audio thread through the filters' atomics.
*/
class SVE_DspEqManager : private TdParamsManager::AutomatableParamListener,
                         private TdParamsManager::NonAutomatableParamListener
{
public:
    /** Registers nothing yet. The processor is not asked for its rate: the filters take the
        rate given to their prepare. */
    SVE_DspEqManager (TdParamsManager& params, juce::AudioProcessor& processor);
    ~SVE_DspEqManager() override;

    /** Registers for "AUDITING OPTION", then every section parameter and "EQ MODE", each with an
        immediate call back, so the current state is applied at once. Repeating it adds no
        duplicate and applies the state again. */
    void addAllParamListeners();
    void removeAllParamListeners();

    SVE_DspEq<float>& getDspEq() noexcept { return dspEq; }

    /** Any thread: 0 .. 4, see the class comment. */
    int getRoutingMode() const noexcept { return routingMode.load(); }

    /** Any thread: the audition id applied on a channel (0 none). */
    int getAuditionId (int channel) const noexcept;

private:
    using Side = SVE_DspEq<float>::Side;
    using Mode = SVE_DspEq<float>::Mode;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void auditingOptionChanged (bool on);
    void selectAudition (int channel, int audition);
    void configureSelection (int channel, int audition);
    void applyEqMode (int channel);
    void applyLiveChange (int id, float value);
    void eqModeChanged (float value);

    void setSide (Side side, int channel, double hz, Mode mode);
    void setSideMode (Side side, int channel, Mode mode);
    void setBand (int channel, double low, double high);
    void muteChannel (int channel);
    float channelParam (int leftId, int channel) const;

    TdParamsManager* paramsManager;
    SVE_DspEq<float> dspEq;

    // Written on the message thread, read by any thread.
    std::array<std::atomic<int>, 2> auditionId { { 0, 0 } };
    std::atomic<int> routingMode { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVE_DspEqManager)
};
