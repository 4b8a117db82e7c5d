/*
 * Turns a message into "command|id|value" text and back, and passes a decoded message to the
 * manager's set, begin-gesture or end-gesture call with the receiver as source.
 */
#include "LinkerActionMessage.h"

juce::String LinkerActionMessage::toString() const
{
    // Gestures carry no value, so {2, 14, 0.7} is written as "2|14|0".
    const auto valueText = command == setValue ? juce::String ((double) value) : juce::String ("0");
    return juce::String (command) + "|" + juce::String (id) + "|" + valueText;
}

std::optional<LinkerActionMessage> LinkerActionMessage::fromString (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, "|", "\"");

    if (tokens.size() < 3)
        return std::nullopt;

    // Fields past the third are ignored; a command of 0 or above 3 passes here and is dropped by
    // the switch in applyLinkerActionMessage.
    return LinkerActionMessage { tokens[0].getIntValue(), tokens[1].getIntValue(), (float) tokens[2].getDoubleValue() };
}

void applyLinkerActionMessage (const juce::String& text, TdParamsManager& manager,
                               TdParamsManager::AutomatableParamListener* receiver)
{
    const auto message = LinkerActionMessage::fromString (text);

    if (! message.has_value())
        return;

    switch (message->command)
    {
        case LinkerActionMessage::setValue: manager.setParamValue (receiver, message->id, message->value); break;
        case LinkerActionMessage::beginGesture: manager.beginParamGesture (receiver, message->id); break;
        case LinkerActionMessage::endGesture: manager.endParamGesture (receiver, message->id); break;
        default: break;
    }
}
