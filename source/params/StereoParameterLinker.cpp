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
}

StereoParameterLinker::~StereoParameterLinker()
{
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

void StereoParameterLinker::mirrorValue (int id, float value)
{
    // writes that set both channels themselves (recall, paste, undo, state load) must not be mirrored a turn later
    if (! linked.load() || manager.isInBulkWrite())
        return;

    if (id == leftId)
        sendActionMessage (LinkerActionMessage { LinkerActionMessage::setValue, rightId, value }.toString());
    else if (id == rightId)
        sendActionMessage (LinkerActionMessage { LinkerActionMessage::setValue, leftId, value }.toString());
}

void StereoParameterLinker::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (id == ParamData::eqModeParamId)
    {
        linked.store (isStereoMode (value));
        return;
    }

    if (mirrorsValuesFrom (source))
        mirrorValue (id, value);
}

void StereoParameterLinker::paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
{
    if (! linked.load() || source == this || manager.isInBulkWrite())
        return;

    if (source != nullptr && source->getSourceKind() == SourceKind::autoQ)
        return;

    const auto command = starting ? LinkerActionMessage::beginGesture : LinkerActionMessage::endGesture;

    if (id == leftId)
        sendActionMessage (LinkerActionMessage { command, rightId, 0.0f }.toString());
    else if (id == rightId)
        sendActionMessage (LinkerActionMessage { command, leftId, 0.0f }.toString());
}

void StereoParameterLinker::actionListenerCallback (const juce::String& text)
{
    const auto message = LinkerActionMessage::fromString (text);
    const auto isGesture = message.has_value()
                        && (message->command == LinkerActionMessage::beginGesture
                            || message->command == LinkerActionMessage::endGesture);

    if (isGesture && (message->id == leftId || message->id == rightId))
        applyMirroredGesture (message->id, message->command == LinkerActionMessage::beginGesture);
    else
        applyLinkerActionMessage (text, manager, this);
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
