#pragma once

#include "SVE_LinearRamp.h"
#include "params/ParamData.h"
#include "params/TdParamsManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>

/** The first stage of a mid/side audition: while a section of the mid or the side channel is
    auditioned in mid/side mode, turns the stereo block into mid (channel 0) and side (channel 1),
    crossfading linearly over 0.1 s into and out of that state; otherwise passes the block through.

    Threads: constructed, destroyed and told about parameter changes on the message thread;
    prepare on the thread that prepares playback (never during processing); process on the audio
    thread. A new target reaches the audio thread as an atomic value and a changed flag, taken
    over at the start of the next block, so a ramp restarts from the value it has reached.
*/
template <typename SampleType>
class SVE_MsMatrix final : public TdParamsManager::AutomatableParamListener,
                           public TdParamsManager::NonAutomatableParamListener
{
public:
    explicit SVE_MsMatrix (TdParamsManager& manager)
        : paramsManager (&manager)
    {
        paramsManager->addParamListener (this, eqModeId, TdParamsManager::registerOnly);
        paramsManager->addNonAutomatableParamListener (this, auditionLeftId, TdParamsManager::registerOnly);
        paramsManager->addNonAutomatableParamListener (this, auditionRightId, TdParamsManager::registerOnly);
        paramsManager->addNonAutomatableParamListener (this, auditingOptionId, TdParamsManager::callBackNow);
        takePendingTarget();
    }

    ~SVE_MsMatrix() override
    {
        paramsManager->removeParamListener (this, eqModeId);
        paramsManager->removeNonAutomatableParamListener (this, auditingOptionId);
        paramsManager->removeNonAutomatableParamListener (this, auditionLeftId);
        paramsManager->removeNonAutomatableParamListener (this, auditionRightId);
    }

    /** Recomputes the target from the parameters and stands at it: no ramp is in progress after. */
    void prepare (double sampleRate, int /*blockSize*/)
    {
        applyTargetRule (paramsManager->getParamValue (eqModeId));
        takePendingTarget();
        const auto length = static_cast<int> (0.1 * sampleRate);
        msWeight.setLength (length);
        lrWeight.setLength (length);
        msWeight.jump();
        lrWeight.jump();
    }

    /** Rewrites channels 0 and 1 in place. Audio thread; needs two channels. */
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        takePendingTarget();

        // Settled on left/right: the weights are exactly 0 and 1, so the block stays as it is.
        if (! msWeight.isRamping() && ! lrWeight.isRamping() && msWeight.getCurrent() == 0.0 && lrWeight.getCurrent() == 1.0)
            return;

        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto a = static_cast<SampleType> (msWeight.next());
            const auto b = static_cast<SampleType> (lrWeight.next());
            const auto l = left[i];
            const auto r = right[i];
            const auto mid = (l + r) * static_cast<SampleType> (0.5);
            const auto side = (l - r) * static_cast<SampleType> (0.5);
            left[i] = mid * a + l * b;
            right[i] = side * a + r * b;
        }
    }

    /** The ramps, for tests and the audio thread's owner. */
    const SVE_LinearRamp& getMsWeight() const noexcept { return msWeight; }
    const SVE_LinearRamp& getLrWeight() const noexcept { return lrWeight; }

    /** The target rule: 1 (mid/side) when "EQ MODE" rounds to 1, "AUDITING OPTION" is on and a
        channel's audition id is not 0; otherwise 0. */
    static SampleType targetFor (float eqMode, bool auditingOn, int auditionLeft, int auditionRight) noexcept
    {
        const auto midSide = static_cast<int> (std::nearbyint (eqMode)) == 1;
        const auto auditioning = auditionLeft != 0 || auditionRight != 0;
        return midSide && auditingOn && auditioning ? SampleType (1) : SampleType (0);
    }

    static constexpr int eqModeId = ParamData::eqModeParamId;
    static constexpr int auditingOptionId = ParamData::auditingOption;
    static constexpr int auditionLeftId = ParamData::filterAuditionLeft;
    static constexpr int auditionRightId = ParamData::filterAuditionRight;

private:
    void paramValueChanged (int id, float value) override
    {
        if (id == eqModeId)
            applyTargetRule (value);
    }

    void nonAutomatableParamValueChanged (int id, juce::var) override
    {
        if (id == auditingOptionId || id == auditionLeftId || id == auditionRightId)
            applyTargetRule (paramsManager->getParamValue (eqModeId));
    }

    void applyTargetRule (float eqMode)
    {
        const auto g = targetFor (eqMode,
                                  static_cast<bool> (paramsManager->getNonAutomatableParamValue (auditingOptionId)),
                                  static_cast<int> (paramsManager->getNonAutomatableParamValue (auditionLeftId)),
                                  static_cast<int> (paramsManager->getNonAutomatableParamValue (auditionRightId)));
        pendingTarget.store (static_cast<float> (g));
        targetChanged.exchange (true);
    }

    void takePendingTarget() noexcept
    {
        if (targetChanged.load() && targetChanged.exchange (false))
        {
            const auto g = pendingTarget.load();
            msWeight.setTarget (g);
            lrWeight.setTarget (1.0f - g);
        }
    }

    TdParamsManager* paramsManager;
    SVE_LinearRamp msWeight { 1.0 };
    SVE_LinearRamp lrWeight { 0.0 };

    // Handed from the message thread to the audio thread: value first, flag last.
    std::atomic<float> pendingTarget { 0.0f };
    std::atomic<bool> targetChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVE_MsMatrix)
};
