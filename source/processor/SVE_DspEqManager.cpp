#include "SVE_DspEqManager.h"

#include "SVE_AuditionBandEdges.h"

#include <params/ParamData.h>
#include <params/ValueTexts.h>

#include <algorithm>

namespace
{
// Left-channel ids of the parameters an audition is built from; the right channel's id is one
// above. Left ids are odd throughout this range.
constexpr int hpfFrequency = 7;
constexpr int lpfFrequency = 13;
constexpr std::array<int, 4> eqFrequency { 17, 25, 33, 41 };
constexpr std::array<int, 4> eqBandwidth { 21, 29, 37, 45 };
constexpr int pulLoFrequency = 53;
constexpr int pulHiBoostBandwidth = 57;
constexpr int pulHiBoostFrequency = 59;
constexpr int pulHiCutFrequency = 63;
constexpr int hpfSlope = 65;
constexpr int lastSectionId = 66;

// In registration order; the shelf switches (72, 73, 83, 84) are heard but change nothing, and
// "EQ MODE" comes last so that its call back settles the routing.
constexpr std::array<int, 35> listenedParamIds {
    7, 8, 13, 14, 17, 18, 25, 26, 33, 34, 41, 42, 21, 22, 29, 30, 37, 38, 45, 46,
    53, 54, 57, 58, 59, 60, 63, 64, 65, 66, 72, 73, 83, 84, ParamData::eqModeParamId
};

constexpr std::array<int, 2> auditionParamIds { ParamData::filterAuditionLeft, ParamData::filterAuditionRight };

constexpr int stereoMode = 0;
constexpr int dualMonoMode = 2;

/** The parametric band (0 .. 3) a bell audition listens to, or -1. */
int bellBandOf (int audition)
{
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
    return (int) ValueTexts::roundHalfToEven (value);
}
} // namespace

SVE_DspEqManager::SVE_DspEqManager (TdParamsManager& params, juce::AudioProcessor&)
    : paramsManager (&params)
{
}

SVE_DspEqManager::~SVE_DspEqManager()
{
    removeAllParamListeners();
}

void SVE_DspEqManager::addAllParamListeners()
{
    paramsManager->addNonAutomatableParamListener (this, ParamData::auditingOption, TdParamsManager::callBackNow);

    for (const auto id : listenedParamIds)
        paramsManager->addParamListener (this, id, TdParamsManager::callBackNow);
}

void SVE_DspEqManager::removeAllParamListeners()
{
    for (const auto id : { ParamData::auditingOption, ParamData::filterAuditionLeft, ParamData::filterAuditionRight })
        paramsManager->removeNonAutomatableParamListener (this, id);

    for (const auto id : listenedParamIds)
        paramsManager->removeParamListener (this, id);
}

int SVE_DspEqManager::getAuditionId (int channel) const noexcept
{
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

            paramsManager->removeNonAutomatableParamListener (this, id);
        }
    }
}

//==============================================================================
void SVE_DspEqManager::selectAudition (int channel, int audition)
{
    auto& current = auditionId[(size_t) channel];

    if (audition == current.load())
        return;

    current.store (audition);

    if (! juce::isPositiveAndNotGreaterThan (audition, (int) ParamData::lpfAudition))
        return;

    configureSelection (channel, audition);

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
        dspEq.commitChannel (channel);
        applyEqMode (channel);
    }

    if (auditionId[0].load() == 0 && auditionId[1].load() == 0)
        routingMode.store (0);
}

void SVE_DspEqManager::configureSelection (int channel, int audition)
{
    using namespace ParamData;
    const auto slopeMode = [this, channel]
    {
        return roundedMode (channelParam (hpfSlope, channel)) == 0 ? Mode::oneStage : Mode::twoStages;
    };

    switch (audition)
    {
        case noAudition:
            setSide (Side::highPass, channel, 20.0, Mode::off);
            setSide (Side::lowPass, channel, 30000.0, Mode::off);
            break;

        case hpfAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, channelParam (hpfFrequency, channel), slopeMode());
            break;

        case eq1ShelfAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, channelParam (eqFrequency[eq1], channel), Mode::oneStage);
            break;

        case eq1BellAudition:
        case eq2Audition:
        case eq3Audition:
        case eq4BellAudition:
        {
            const auto band = (size_t) bellBandOf (audition);
            const auto edges = SVE_AuditionBandEdges::ofParametricBand (channelParam (eqFrequency[band], channel),
                                                                        channelParam (eqBandwidth[band], channel));
            setBand (channel, edges.low, edges.high);
            break;
        }

        case eq4ShelfAudition:
            setSide (Side::highPass, channel, channelParam (eqFrequency[eq4], channel), Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        case loBoostAudition:
        case loCutAudition:
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, channelParam (pulLoFrequency, channel) + 50.0f, Mode::oneStage);
            break;

        case hiBoostAudition:
        {
            const auto edges = SVE_AuditionBandEdges::ofHighBoost (channelParam (pulHiBoostFrequency, channel),
                                                                   channelParam (pulHiBoostBandwidth, channel));
            setBand (channel, edges.low, edges.high);
            break;
        }

        case hiCutAudition:
            // 200 Hz below on selection, 2000 Hz below on a live change: both as the unit's
            // chart has always done.
            setSide (Side::highPass, channel, channelParam (pulHiCutFrequency, channel) - 200.0f, Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        case lpfAudition:
            setSide (Side::highPass, channel, channelParam (lpfFrequency, channel), Mode::oneStage);
            setSideMode (Side::lowPass, channel, Mode::off);
            break;

        default:
            break;
    }
}

void SVE_DspEqManager::applyEqMode (int channel)
{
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
        muteChannel (1 - channel);
    }
    else
    {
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

    if (! juce::isPositiveAndNotGreaterThan (id, lastSectionId) || id == eqModeParamId)
        return;

    const auto channel = (id % 2 == 1) ? 0 : 1;
    const auto leftId = id - channel;
    const auto audition = auditionId[(size_t) channel].load();
    const auto frequencyBand = std::find (eqFrequency.begin(), eqFrequency.end(), leftId);
    const auto bandwidthBand = std::find (eqBandwidth.begin(), eqBandwidth.end(), leftId);
    const auto bellBand = bellBandOf (audition);

    if (leftId == hpfFrequency || leftId == hpfSlope)
    {
        if (audition != hpfAudition)
            return;

        const auto frequency = leftId == hpfFrequency ? value : channelParam (hpfFrequency, channel);
        const auto slope = leftId == hpfSlope ? value : channelParam (hpfSlope, channel);
        setSideMode (Side::highPass, channel, Mode::off);
        setSide (Side::lowPass, channel, frequency, roundedMode (slope) == 0 ? Mode::oneStage : Mode::twoStages);
    }
    else if (leftId == lpfFrequency)
    {
        if (audition != lpfAudition)
            return;

        setSide (Side::highPass, channel, value, Mode::oneStage);
        setSideMode (Side::lowPass, channel, Mode::off);
    }
    else if (frequencyBand != eqFrequency.end())
    {
        // Only the auditioned band retunes the audition.
        const auto band = (int) (frequencyBand - eqFrequency.begin());

        if (audition == eq1ShelfAudition && band == eq1)
        {
            setSideMode (Side::highPass, channel, Mode::off);
            setSide (Side::lowPass, channel, value, Mode::twoStages);
        }
        else if (bellBand == band)
        {
            const auto edges = SVE_AuditionBandEdges::ofParametricBand (value, channelParam (eqBandwidth[(size_t) band], channel));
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
    else if (bandwidthBand != eqBandwidth.end())
    {
        const auto band = (int) (bandwidthBand - eqBandwidth.begin());

        if (bellBand != band)
            return;

        const auto edges = SVE_AuditionBandEdges::ofParametricBand (channelParam (eqFrequency[(size_t) band], channel), value);
        setBand (channel, edges.low, edges.high);
    }
    else if (leftId == pulLoFrequency)
    {
        if (audition != loBoostAudition && audition != loCutAudition)
            return;

        setSideMode (Side::highPass, channel, Mode::off);
        setSide (Side::lowPass, channel, value + 50.0f, Mode::oneStage);
    }
    else if (leftId == pulHiBoostBandwidth || leftId == pulHiBoostFrequency)
    {
        if (audition != hiBoostAudition)
            return;

        const auto frequency = leftId == pulHiBoostFrequency ? value : channelParam (pulHiBoostFrequency, channel);
        const auto bandwidth = leftId == pulHiBoostBandwidth ? value : channelParam (pulHiBoostBandwidth, channel);
        const auto edges = SVE_AuditionBandEdges::ofHighBoost (frequency, bandwidth);
        setBand (channel, edges.low, edges.high);
    }
    else if (leftId == pulHiCutFrequency)
    {
        if (audition != hiCutAudition)
            return;

        setSide (Side::highPass, channel, value - 2000.0f, Mode::oneStage);
        setSideMode (Side::lowPass, channel, Mode::off);
    }
    else
    {
        return;
    }

    dspEq.commitChannel (channel);
}

//==============================================================================
void SVE_DspEqManager::setSide (Side side, int channel, double hz, Mode mode)
{
    dspEq.setCutoff (side, channel, hz);
    dspEq.setMode (side, channel, mode);
}

void SVE_DspEqManager::setSideMode (Side side, int channel, Mode mode)
{
    dspEq.setMode (side, channel, mode);
}

void SVE_DspEqManager::setBand (int channel, double low, double high)
{
    setSide (Side::highPass, channel, low, Mode::twoStages);
    setSide (Side::lowPass, channel, high, Mode::twoStages);
}

void SVE_DspEqManager::muteChannel (int channel)
{
    dspEq.setMuted (channel, true);
    dspEq.commitChannel (channel);
}

float SVE_DspEqManager::channelParam (int leftId, int channel) const
{
    return paramsManager->getParamValue (leftId + channel);
}
