#include "AutoQSetter.h"

#include "ParamData.h"
#include "ValueTexts.h"

#include <algorithm>

namespace
{
/** For each entry of ParamData::eq_GainArray, the index of its auto-Q bandwidth in ParamData::eq_QArray. */
constexpr std::array<int, ParamData::eq_GainArray.size()> autoQ_IndexArray {
    30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 29, 29, 29, 29, 29, 28, 28, 28, 28, 27, 27, 27, 27, 27, 26, 26,
    26, 26, 25, 25, 25, 25, 25, 25, 24, 24, 24, 24, 24, 24, 23, 23, 23, 23, 23, 23, 22, 22, 22, 22, 21, 21,
    21, 21, 21, 20, 20, 20, 20, 19, 19, 19, 19, 19, 18, 18, 18, 18, 17, 17, 17, 17, 16, 16, 16, 16, 15, 15,
    15, 15, 14, 14, 14, 14, 13, 13, 13, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 9, 9, 8, 8, 7, 7, 7, 7, 6, 6,
    6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5,
    6, 6, 6, 6, 7, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 14,
    15, 15, 15, 15, 16, 16, 16, 16, 17, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20, 20,
    21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 24, 25, 25, 25, 25,
    25, 26, 26, 26, 26, 26, 27, 27, 27, 27, 28, 28, 28, 28, 29, 29, 29, 29, 29, 29, 30, 30, 30, 30, 30, 30,
    30, 30
};
} // namespace

AutoQSetter::AutoQSetter (TdParamsManager& m, int gain, int bandwidth, int autoQ)
    : manager (m), gainId (gain), bandwidthId (bandwidth), autoQId (autoQ)
{
    manager.addParamListener (this, gainId, TdParamsManager::registerOnly);
    manager.addParamListener (this, autoQId, TdParamsManager::callBackNow);
    addActionListener (this);
    manager.addFollower (this);
}

AutoQSetter::~AutoQSetter()
{
    manager.removeFollower (this);
    removeActionListener (this);
    manager.removeParamListener (this, autoQId);
    manager.removeParamListener (this, gainId);
}

float AutoQSetter::bandwidthForGain (float gainDb) noexcept
{
    const auto& gains = ParamData::eq_GainArray;
    const auto target = (int) ValueTexts::roundHalfToEven (gainDb * 10.0f);
    const auto found = std::lower_bound (gains.begin(), gains.end(), target);
    auto k = (size_t) std::distance (gains.begin(), found);

    if (found == gains.end())
        k = gains.size() - 1;
    else if (k > 0 && (target - gains[k - 1]) < (gains[k] - target))
        --k;

    return (float) ParamData::eq_QArray[(size_t) autoQ_IndexArray[k]] / 10.0f;
}

void AutoQSetter::post (int command, float value)
{
    const auto text = LinkerActionMessage { command, bandwidthId, value }.toString();
    const auto followsAGesture = command != LinkerActionMessage::setValue || manager.getGestureCount (gainId) > 0;
    pending.posted (manager.nextFollowerSequence(), text, followsAGesture);
    sendActionMessage (text);
}

void AutoQSetter::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (id == autoQId)
    {
        autoQOn.store (value >= 0.5f);

        // The unit's settings and bulk writes (recall, paste, undo, a load) bring the band's bandwidth with the
        // switch: the rule written after them would replace it, and send it back to the unit.
        const auto bringsItsBandwidth = manager.isInBulkWrite()
                                     || (source != nullptr && source->getSourceKind() == SourceKind::hardware);

        if (autoQOn.load() && ! bringsItsBandwidth)
        {
            paramGestureChanged (nullptr, gainId, true);
            paramValueChanged (nullptr, gainId, manager.getParamValue (gainId));
            paramGestureChanged (nullptr, gainId, false);
        }

        return;
    }

    if (id != gainId || ! autoQOn.load() || manager.isInBulkWrite())
        return;

    if (source != nullptr)
    {
        const auto kind = source->getSourceKind();

        if (kind == SourceKind::host || kind == SourceKind::hardware)
            return;
    }

    // Auto-Q came on while the gain's gesture was held (a load, the unit or the host switched it mid-drag), so the
    // gesture's begin was not followed: the bandwidth's gesture opens now, and the gain's end closes it.
    if (bandwidthBeginsPosted == 0 && manager.getGestureCount (gainId) > 0)
    {
        ++bandwidthBeginsPosted;
        post (LinkerActionMessage::beginGesture, 0.0f);
    }

    post (LinkerActionMessage::setValue, bandwidthForGain (value));
}

void AutoQSetter::paramGestureChanged (AutomatableParamListener*, int id, bool starting)
{
    if (id != gainId)
        return;

    // bulk writes (recall, paste, undo) set the bandwidth themselves
    const auto following = autoQOn.load() && ! manager.isInBulkWrite();

    // A bandwidth gesture opened while auto-Q was on is closed even if auto-Q went off meanwhile; one it never
    // opened is not closed (it may be someone else's).
    if (starting ? ! following : bandwidthBeginsPosted == 0)
        return;

    if (starting)
        ++bandwidthBeginsPosted;
    else
        --bandwidthBeginsPosted;

    post (starting ? LinkerActionMessage::beginGesture : LinkerActionMessage::endGesture, 0.0f);
}

void AutoQSetter::actionListenerCallback (const juce::String& text)
{
    const auto sequence = pending.getArrivingSequence();

    if (sequence.has_value())
        manager.land (*sequence - 1);

    const TdParamsManager::LandingScope landingIt (manager, sequence);

    if (const auto toApply = pending.arrived (text))
        apply (*toApply);
}

void AutoQSetter::apply (const juce::String& text)
{
    applyLinkerActionMessage (text, manager, this);
    manager.followerMessageLanded();
}
