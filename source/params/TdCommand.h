#pragma once

#include <juce_core/juce_core.h>

/** A named command travelling through the CommandManager's queue. Created at the send site and handed over with
    its ownership. */
class TdCommand
{
public:
    explicit TdCommand (const juce::Identifier& commandName) : name (commandName) {}
    virtual ~TdCommand() = default;

    const juce::Identifier& getName() const noexcept { return name; }

private:
    const juce::Identifier name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdCommand)
};
