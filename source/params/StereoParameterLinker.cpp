#include "StereoParameterLinker.h"

#include "ParamData.h"
#include "ValueTexts.h"

StereoParameterLinker::StereoParameterLinker (TdParamsManager& m, int left, int right)
    : manager (m), leftId (left), rightId (right)
{
    manager.addParamListener (this, leftId, TdParamsManager::registerOnly);
    manager.addParamListener (this, rightId, TdParamsManager::registerOnly);
    manager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::callBackNow);
    addActionListener (this);
    manager.addFollower (this);
}

StereoParameterLinker::~StereoParameterLinker()
{
    manager.removeFollower (this);
    removeActionListener (this);
    manager.removeParamListener (this, leftId);
    manager.removeParamListener (this, rightId);
    manager.removeParamListener (this, ParamData::eqModeParamId);
}

bool StereoParameterLinker::isStereoMode (float mode) noexcept
{
    return ValueTexts::roundHalfToEven (mode) == 0;
}

bool StereoParameterLinker::mirrorsValuesFrom (AutomatableParamListener* source) const
{
    if (source == nullptr)
        return true;

    const auto kind = source->getSourceKind();
    return source != this && kind != SourceKind::host && kind != SourceKind::hardware && kind != SourceKind::autoQ;
}

std::optional<std::uint64_t> StereoParameterLinker::mirrorValue (int id, float value)
{
    // writes that set both channels themselves (recall, paste, undo, state load) must not be mirrored a turn later
    if (! linked.load() || manager.isInBulkWrite() || (id != leftId && id != rightId))
        return std::nullopt;

    return post (LinkerActionMessage { LinkerActionMessage::setValue, id == leftId ? rightId : leftId, value });
}

void StereoParameterLinker::setLinked (bool nowLinked)
{
    if (! linked.exchange (nowLinked) && nowLinked)
        mirrorHeldGestures();
}

void StereoParameterLinker::mirrorHeldGestures()
{
    for (int side = 0; side < 2; ++side)
    {
        const auto id = side == 0 ? leftId : rightId;

        // a gesture this linker opened on the id mirrors one on the other id, and is no one's held gesture
        const auto heldByOthers = manager.getGestureCount (id) - (mirroredGestureOpen[side] ? 1 : 0);

        if (heldByOthers > 0 && mirroredBeginsPosted[side] == 0)
        {
            ++mirroredBeginsPosted[side];
            post (LinkerActionMessage { LinkerActionMessage::beginGesture, side == 0 ? rightId : leftId, 0.0f });
        }
    }
}

void StereoParameterLinker::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (id == ParamData::eqModeParamId)
    {
        setLinked (isStereoMode (value));
        return;
    }

    if (mirrorsValuesFrom (source))
        mirrorValue (id, value);
}

void StereoParameterLinker::paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
{
    if (source == this || (id != leftId && id != rightId))
        return;

    auto& posted = mirroredBeginsPosted[id == leftId ? 0 : 1];

    // Auto-Q rules set both channels themselves. Yet the end heard is the last end of nested gestures, with the
    // source of whoever ended last: an auto-Q rule's end may close a gesture that began elsewhere and was mirrored.
    if (source != nullptr && source->getSourceKind() == SourceKind::autoQ && (starting || posted == 0))
        return;

    const auto mirroring = linked.load() && ! manager.isInBulkWrite();

    // A gesture that began while linked ends its mirror too, whatever the link state now (the
    // mode or linked engage may have changed mid-gesture): else the other side stays in a
    // gesture for good, for the host and the undo history.
    if (starting ? ! mirroring : (posted == 0 && ! mirroring))
        return;

    if (starting)
        ++posted;
    else if (posted > 0)
        --posted;

    const auto command = starting ? LinkerActionMessage::beginGesture : LinkerActionMessage::endGesture;
    post (LinkerActionMessage { command, id == leftId ? rightId : leftId, 0.0f });
}

std::uint64_t StereoParameterLinker::post (const LinkerActionMessage& message)
{
    const auto text = message.toString();
    const auto followsAGesture = message.command != LinkerActionMessage::setValue
                              || manager.getGestureCount (message.id == leftId ? rightId : leftId) > 0;
    const auto sequence = manager.nextFollowerSequence();
    pending.posted (sequence, text, followsAGesture);
    sendActionMessage (text);
    return sequence;
}

void StereoParameterLinker::actionListenerCallback (const juce::String& text)
{
    // on its own turn, what was started before it lands first
    const auto sequence = pending.getArrivingSequence();

    if (sequence.has_value())
        manager.land (*sequence - 1);

    const TdParamsManager::LandingScope landingIt (manager, sequence);
    const auto followsAGesture = pending.oldestFollowsAGesture();
    if (const auto toApply = pending.arrived (text))
        apply (*toApply, followsAGesture);
}

void StereoParameterLinker::apply (const juce::String& text, bool followsAGesture)
{
    const auto message = LinkerActionMessage::fromString (text);
    const auto isGesture = message.has_value()
                        && (message->command == LinkerActionMessage::beginGesture
                            || message->command == LinkerActionMessage::endGesture);

    if (isGesture && (message->id == leftId || message->id == rightId))
    {
        applyMirroredGesture (message->id, message->command == LinkerActionMessage::beginGesture);
    }
    else if (followsAGesture && message.has_value() && message->command == LinkerActionMessage::setValue
             && manager.getGestureCount (message->id) == 0)
    {
        // A mirror of a gestured edit, posted while someone else's gesture was open on this id, which ended before
        // the mirror landed (a wheel burst on one channel's handle with an edit of the other channel inside it):
        // the host still hears the write inside a gesture, one of this linker's own, which neither begins a step
        // nor moves the merge window.
        manager.beginParamGesture (this, message->id);
        applyLinkerActionMessage (text, manager, this);
        manager.endParamGesture (this, message->id);
    }
    else
    {
        applyLinkerActionMessage (text, manager, this);
    }

    manager.followerMessageLanded();
}

void StereoParameterLinker::applyMirroredGesture (int id, bool starting)
{
    auto& open = mirroredGestureOpen[id == leftId ? 0 : 1];

    if (starting)
    {
        if (open || manager.getGestureCount (id) > 0)
            return;

        open = true;
        manager.beginParamGesture (this, id);
    }
    else if (open)
    {
        open = false;
        manager.endParamGesture (this, id);
    }
}
