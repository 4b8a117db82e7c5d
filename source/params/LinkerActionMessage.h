#pragma once

#include "TdParamsManager.h"

#include <optional>

/** The text a linker or auto-Q rule posts to itself: "command|id|value", command 1 sets a value, 2 begins and 3
    ends a gesture. Pure; any thread. */
struct LinkerActionMessage
{
    enum Command
    {
        setValue = 1,
        beginGesture = 2,
        endGesture = 3
    };

    int command = 0;
    int id = 0;
    float value = 0.0f;

    juce::String toString() const;

    /** The message of a text, or nothing when it has fewer than three fields. */
    static std::optional<LinkerActionMessage> fromString (const juce::String& text);
};

/** Applies a received message through the manager with the receiver as the source; texts with fewer than three
    fields and unknown commands do nothing. Message thread. */
void applyLinkerActionMessage (const juce::String& text, TdParamsManager& manager,
                               TdParamsManager::AutomatableParamListener* receiver);
