/*
 * Turns filter auditions and section parameter changes into settings of the audition filters and a
 * routing mode. The parameters manager calls back into nonAutomatableParamValueChanged for the
 * auditing switch and the two audition selections, and into paramValueChanged for section
 * parameters and "EQ MODE". A new selection is stored in auditionId, configureSelection writes
 * cutoffs and modes through setSide, setSideMode and setBand, and commitChannel publishes them.
 * applyEqMode and eqModeChanged then set routingMode and, in dual mono, mute the other channel.
 * applyLiveChange retunes a channel only when the changed parameter belongs to that channel's
 * current audition.
 */
#include "SVE_DspEqManager.h"

#include "SVE_AuditionBandEdges.h"

#include <params/ParamData.h>
#include <params/ValueTexts.h>

#include <algorithm>

namespace
{
// In registration order; the shelf switches are heard but change nothing, and "EQ MODE" comes last so that its call
// back settles the routing.
constexpr std::array<int, 35> listenedParamIds {
    ParamIds::hpfFrequencyL, ParamIds::hpfFrequencyR, ParamIds::lpfFrequencyL, ParamIds::lpfFrequencyR,
    ParamIds::eq1FrequencyL, ParamIds::eq1FrequencyR, ParamIds::eq2FrequencyL, ParamIds::eq2FrequencyR,
    ParamIds::eq3FrequencyL, ParamIds::eq3FrequencyR, ParamIds::eq4FrequencyL, ParamIds::eq4FrequencyR,
    ParamIds::eq1BandwidthL, ParamIds::eq1BandwidthR, ParamIds::eq2BandwidthL, ParamIds::eq2BandwidthR,
    ParamIds::eq3BandwidthL, ParamIds::eq3BandwidthR, ParamIds::eq4BandwidthL, ParamIds::eq4BandwidthR,
    ParamIds::pulLoFrequencyL, ParamIds::pulLoFrequencyR, ParamIds::pulHiBoostBandwidthL, ParamIds::pulHiBoostBandwidthR,
    ParamIds::pulHiBoostFrequencyL, ParamIds::pulHiBoostFrequencyR, ParamIds::pulHiCutFrequencyL, ParamIds::pulHiCutFrequencyR,
    ParamIds::hpfSlopeL, ParamIds::hpfSlopeR, ParamIds::eq1ShelfEnableL, ParamIds::eq1ShelfEnableR,
    ParamIds::eq4ShelfEnableL, ParamIds::eq4ShelfEnableR, ParamData::eqModeParamId
};

// Both per-channel selections, handled together: auditingOptionChanged registers or clears them as
// a pair.
constexpr std::array<int, 2> auditionParamIds { ParamData::filterAuditionLeft, ParamData::filterAuditionRight };

// Values of the rounded "EQ MODE"; any other value is handled as mid/side, with routing 3 or 4.
constexpr int stereoMode = 0;
constexpr int dualMonoMode = 2;

/** The parametric band (0 .. 3) a bell audition listens to, or -1. */
int bellBandOf (int audition)
{
    // Only the bell auditions map to a band; the eq1 and eq4 shelf auditions return -1 and have
    // their own cases.
    switch (audition)
    {
        case ParamData::eq1BellAudition: return ParamData::eq1;
        case ParamData::eq2Audition:     return ParamData::eq2;
        case ParamData::eq3Audition:     return ParamData::eq3;
        case ParamData::eq4BellAudition: return ParamData::eq4;
        default:                         return -1;
    }
}

int roundedMode (float value)
{
    // Turns a stored float into the whole number compared against the mode constants and against
    // slope 0.
    return (int) ValueTexts::roundHalfToEven (value);
}

/** The band (0 .. 3) whose left control of one kind (ParamIds::eqFrequency, ...) is leftId, or -1. */
int bandOf (int leftId, int (*control) (int band, int channel))
{
    // Asks the accessor for each band's left id; ids of other kinds, such as hpfFrequencyL, fall
    // through to -1.
    for (int band = ParamData::eq1; band <= ParamData::eq4; ++band)
        if (control (band, 0) == leftId)
            return band;

    return -1;
}
} // namespace

SVE_DspEqManager::SVE_DspEqManager (TdParamsManager& params, juce::AudioProcessor&)
    : paramsManager (&params)
{
}

SVE_DspEqManager::~SVE_DspEqManager()
{
    // Also drops the two audition listeners, which exist only while auditing is on.
    removeAllParamListeners();
}

void SVE_DspEqManager::addAllParamListeners()
{
    // Registered first: when auditing is on, its immediate call back adds the audition listeners,
    // so the selections are applied before the section parameters' call backs retune them.
    paramsManager->addNonAutomatableParamListener (this, ParamData::auditingOption, TdParamsManager::callBackNow);

    for (const auto id : listenedParamIds)
        paramsManager->addParamListener (this, id, TdParamsManager::callBackNow);
}

void SVE_DspEqManager::removeAllParamListeners()
{
    // Removed whether or not auditing is on, so the audition listeners never outlive this object.
    for (const auto id : { ParamData::auditingOption, ParamData::filterAuditionLeft, ParamData::filterAuditionRight })
        paramsManager->removeNonAutomatableParamListener (this, id);

    for (const auto id : listenedParamIds)
        paramsManager->removeParamListener (this, id);
}

int SVE_DspEqManager::getAuditionId (int channel) const noexcept
{
    // A channel other than 0 or 1 reports no audition instead of indexing out of range.
    return juce::isPositiveAndBelow (channel, 2) ? auditionId[(size_t) channel].load() : 0;
}

//==============================================================================
void SVE_DspEqManager::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::auditingOption:      auditingOptionChanged (static_cast<bool> (value)); break;
        case ParamData::filterAuditionLeft:  selectAudition (0, static_cast<int> (value)); break;
        case ParamData::filterAuditionRight: selectAudition (1, static_cast<int> (value)); break;
        default: break;
    }
}

void SVE_DspEqManager::paramValueChanged (int id, float value)
{
    // "EQ MODE" goes only to eqModeChanged; applyLiveChange rejects it as well.
    if (id == ParamData::eqModeParamId)
        eqModeChanged (value);
    else
        applyLiveChange (id, value);
}

void SVE_DspEqManager::auditingOptionChanged (bool on)
{
    for (const auto id : auditionParamIds)
    {
        if (on)
        {
            // The call back selects what the handles have already written.
            paramsManager->addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
        }
        else
        {
            // Ending the audition reaches this manager as well and fades everything out.
            if (static_cast<int> (paramsManager->getNonAutomatableParamValue (id)) != 0)
                paramsManager->setNonAutomatableParamValue (nullptr, id, 0);

            // Removed only after the reset above, so the listener is still registered when the
            // value is set to 0.
            paramsManager->removeNonAutomatableParamListener (this, id);
        }
    }
}

//==============================================================================
void SVE_DspEqManager::selectAudition (int channel, int audition)
{
    // Indexed without a check: the channel must be 0 or 1.
    auto& current = auditionId[(size_t) channel];

    // Selecting the current id again changes nothing and commits nothing.
    if (audition == current.load())
        return;

    // Stored before the range check, so an id beyond lpfAudition is still reported by
    // getAuditionId while the filters stay as they were.
    current.store (audition);

    if (! juce::isPositiveAndNotGreaterThan (audition, (int) ParamData::lpfAudition))
        return;

    configureSelection (channel, audition);

    // Ending either channel's audition unmutes both, since dual mono may have muted the channel
    // not auditioned.
    if (audition == ParamData::noAudition)
    {
        for (int c = 0; c < 2; ++c)
        {
            dspEq.setMuted (c, false);
            dspEq.commitChannel (c);
        }
    }
    else
    {
        // Committed before applyEqMode, which may mute and commit the other channel separately.
        dspEq.commitChannel (channel);
        applyEqMode (channel);
    }

    // The routing falls back to 0 only once neither channel auditions anything.
    if (auditionId[0].load() == 0 && auditionId[1].load() == 0)
        routingMode.store (0);
}

void SVE_DspEqManager::configureSelection (int channel, int audition)
{
    using namespace ParamData;
    // Reads the channel's current slope: 0 gives one stage, any other rounded value two stages.
    const auto slopeMode = [this, channel]
    {
        return roundedMode (channelParam (ParamIds::hpfSlopeL, channel)) == 0 ? Mode::oneStage : Mode::twoStages;
    };

    switch (audition)
    {
        case noAudition:
            // Both sides are turned off; 30000 Hz is clamped by the filters, to 0.49 × 44100 =
            // 21609 Hz at 44.1 kHz.
            setSide (Side::highPass, channel, 20.0, Mode::off);
            setSide (Side::lowPass, channel, 30000.0, Mode::off);
            break;

        case hpfAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            // The high-pass audition runs the low-pass side at the high-pass frequency, so what is
            // heard is the content below that cutoff.
            setSide (Side::lowPass, channel, channelParam (ParamIds::hpfFrequencyL, channel), slopeMode());
            break;

        case eq1ShelfAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, channelParam (ParamIds::eqFrequency (eq1, 0), channel), Mode::oneStage);
            break;

        case eq1BellAudition:
        case eq2Audition:
        case eq3Audition:
        case eq4BellAudition:
        {
            const auto band = bellBandOf (audition);
            const auto edges = SVE_AuditionBandEdges::ofParametricBand (channelParam (ParamIds::eqFrequency (band, 0), channel),
                                                                        channelParam (ParamIds::eqBandwidth (band, 0), channel));
            setBand (channel, edges.low, edges.high);
            break;
        }

        case eq4ShelfAudition:
            setSide (Side::highPass, channel, channelParam (ParamIds::eqFrequency (eq4, 0), channel), Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        case loBoostAudition:
        case loCutAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            // The low-pass sits 50 Hz above the section frequency: 100 Hz gives a 150 Hz cutoff.
            setSide (Side::lowPass, channel, channelParam (ParamIds::pulLoFrequencyL, channel) + 50.0f, Mode::oneStage);
            break;

        case hiBoostAudition:
        {
            const auto edges = SVE_AuditionBandEdges::ofHighBoost (channelParam (ParamIds::pulHiBoostFrequencyL, channel),
                                                                   channelParam (ParamIds::pulHiBoostBandwidthL, channel));
            setBand (channel, edges.low, edges.high);
            break;
        }

        case hiCutAudition:
            // 200 Hz below on selection, 2000 Hz below on a live change: both as the unit's
            // chart has always done.
            setSide (Side::highPass, channel, channelParam (ParamIds::pulHiCutFrequencyL, channel) - 200.0f, Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        case lpfAudition:
            // The low-pass audition runs the high-pass side at the low-pass frequency, keeping the
            // content above it.
            setSide (Side::highPass, channel, channelParam (ParamIds::lpfFrequencyL, channel), Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        default:
            break;
    }
}

void SVE_DspEqManager::applyEqMode (int channel)
{
    // Reads the current "EQ MODE" from the parameters rather than taking it from the caller.
    const auto mode = roundedMode (paramsManager->getParamValue (ParamData::eqModeParamId));

    if (mode == stereoMode)
    {
        routingMode.store (0);
    }
    else if (mode == dualMonoMode)
    {
        // Each channel auditioned in dual mono silences the other, so auditioning both
        // silences both.
        routingMode.store (channel == 0 ? 1 : 2);
        // muteChannel commits at once, so the other channel fades out through its gain ramp.
        muteChannel (1 - channel);
    }
    else
    {
        // The auditioned channel is copied over the other one by processRouting.
        routingMode.store (channel == 0 ? 3 : 4);
    }
}

void SVE_DspEqManager::eqModeChanged (float value)
{
    const auto mode = roundedMode (value);
    const auto left = auditionId[0].load();
    const auto right = auditionId[1].load();

    if (mode == stereoMode)
    {
        routingMode.store (0);
    }
    else if (mode == dualMonoMode)
    {
        // When both channels audition, channel 0 takes precedence: routing 1, and channel 1 muted.
        if (left != 0)
        {
            routingMode.store (1);
            muteChannel (1);
        }
        else if (right != 0)
        {
            routingMode.store (2);
            muteChannel (0);
        }
    }
    else
    {
        // The same precedence in mid/side: channel 0 gives routing 3, otherwise channel 1 gives 4.
        if (left != 0)
            routingMode.store (3);
        else if (right != 0)
            routingMode.store (4);
    }

    // A mode change never unmutes: only the end of the audition does.
    if (left == 0 && right == 0)
        routingMode.store (0);
}

void SVE_DspEqManager::applyLiveChange (int id, float value)
{
    using namespace ParamData;

    using namespace ParamIds;

    // Only ids from 0 through hpfSlopeR are handled as section parameters here.
    if (! juce::isPositiveAndNotGreaterThan (id, hpfSlopeR) || id == eqModeParamId)
        return;

    const auto channel = channelOf (id);
    const auto leftId = leftOf (id);
    const auto audition = auditionId[(size_t) channel].load();
    const auto frequencyBand = bandOf (leftId, eqFrequency);
    const auto bandwidthBand = bandOf (leftId, eqBandwidth);
    const auto bellBand = bellBandOf (audition);

    if (leftId == hpfFrequencyL || leftId == hpfSlopeL)
    {
        if (audition != hpfAudition)
            return;

        // The changed control takes the value handed to the call back; the other control is read
        // from the parameters.
        const auto frequency = leftId == hpfFrequencyL ? value : channelParam (hpfFrequencyL, channel);
        const auto slope = leftId == hpfSlopeL ? value : channelParam (hpfSlopeL, channel);
        setSideMode (Side::highPass, channel, Mode::off);
        setSide (Side::lowPass, channel, frequency, roundedMode (slope) == 0 ? Mode::oneStage : Mode::twoStages);
    }
    else if (leftId == lpfFrequencyL)
    {
        if (audition != lpfAudition)
            return;

        setSide (Side::highPass, channel, value, Mode::oneStage);
        setSideMode (Side::lowPass, channel, Mode::off);
    }
    else if (frequencyBand >= 0)
    {
        // Only the auditioned band retunes the audition.
        const auto band = frequencyBand;

        // Frequency changes of bands other than the auditioned one reach the final return and
        // commit nothing.
        if (audition == eq1ShelfAudition && band == eq1)
        {
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, value, Mode::twoStages);
        }
        else if (bellBand == band)
        {
            const auto edges = SVE_AuditionBandEdges::ofParametricBand (value, channelParam (eqBandwidth (band, 0), channel));
            setBand (channel, edges.low, edges.high);
        }
        else if (audition == eq4ShelfAudition && band == eq4)
        {
            setSide (Side::highPass, channel, value, Mode::twoStages);
            setSideMode (Side::lowPass, channel, Mode::off);
        }
        else
        {
            return;
        }
    }
    else if (bandwidthBand >= 0)
    {
        const auto band = bandwidthBand;

        // A bandwidth matters only for the bell band currently auditioned.
        if (bellBand != band)
            return;

        const auto edges = SVE_AuditionBandEdges::ofParametricBand (channelParam (eqFrequency (band, 0), channel), value);
        setBand (channel, edges.low, edges.high);
    }
    else if (leftId == pulLoFrequencyL)
    {
        if (audition != loBoostAudition && audition != loCutAudition)
            return;

        setSideMode (Side::highPass, channel, Mode::off);
        setSide (Side::lowPass, channel, value + 50.0f, Mode::oneStage);
    }
    else if (leftId == pulHiBoostBandwidthL || leftId == pulHiBoostFrequencyL)
    {
        if (audition != hiBoostAudition)
            return;

        const auto frequency = leftId == pulHiBoostFrequencyL ? value : channelParam (pulHiBoostFrequencyL, channel);
        const auto bandwidth = leftId == pulHiBoostBandwidthL ? value : channelParam (pulHiBoostBandwidthL, channel);
        const auto edges = SVE_AuditionBandEdges::ofHighBoost (frequency, bandwidth);
        setBand (channel, edges.low, edges.high);
    }
    else if (leftId == pulHiCutFrequencyL)
    {
        if (audition != hiCutAudition)
            return;

        // A live change sets the high-pass 2000 Hz below the section frequency: 8000 Hz gives 6000
        // Hz.
        setSide (Side::highPass, channel, value - 2000.0f, Mode::oneStage);
        setSideMode (Side::lowPass, channel, Mode::off);
    }
    else
    {
        return;
    }

    // One commit per change, so the audio thread takes both sides of the decision together.
    dspEq.commitChannel (channel);
}

//==============================================================================
void SVE_DspEqManager::setSide (Side side, int channel, double hz, Mode mode)
{
    // Cutoff and mode are only written here; the audio thread sees neither until commitChannel.
    dspEq.setCutoff (side, channel, hz);
    dspEq.setMode (side, channel, mode);
}

void SVE_DspEqManager::setSideMode (Side side, int channel, Mode mode)
{
    dspEq.setMode (side, channel, mode);
}

void SVE_DspEqManager::setBand (int channel, double low, double high)
{
    // High-pass at the lower edge and low-pass at the upper edge, each with two stages (24
    // dB/octave), pass only the band between them.
    setSide (Side::highPass, channel, low, Mode::twoStages);
    setSide (Side::lowPass, channel, high, Mode::twoStages);
}

void SVE_DspEqManager::muteChannel (int channel)
{
    // Within this file, only the end of an audition clears this mute.
    dspEq.setMuted (channel, true);
    dspEq.commitChannel (channel);
}

float SVE_DspEqManager::channelParam (int leftId, int channel) const
{
    // Maps the left-channel id to the matching id of the given channel before reading its value.
    return paramsManager->getParamValue (ParamIds::onChannel (leftId, channel));
}
