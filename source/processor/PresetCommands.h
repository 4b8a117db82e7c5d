#pragma once

#include "params/TdCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset-file commands of a plug-in instance, "Save hidden preset" and "Load hidden preset":
    a file dialog that starts on the desktop, then the saved state written to or read from the
    chosen ".tdrp" file (PresetFile). Saving asks before replacing a file the dialog did not ask
    about (the name gained ".tdrp"); a save or load that fails is told in a short alert.

    Message thread only; the dialogs call back there. */
class PresetCommands
{
public:
    static inline const juce::Identifier saveCommand { "Save hidden preset" };
    static inline const juce::Identifier loadCommand { "Load hidden preset" };

    /** Fills the block with the instance's saved state. */
    using GetState = std::function<void (juce::MemoryBlock&)>;

    /** Restores a saved state; false when the bytes are no state it can read. */
    using SetState = std::function<bool (const void* data, int size)>;

    /** Asks a yes/no question and calls back with the answer; tells a message. Both default to
        asynchronous alert windows. */
    using Ask = std::function<void (const juce::String& title, const juce::String& question, std::function<void (bool)>)>;
    using Tell = std::function<void (const juce::String& title, const juce::String& message)>;

    PresetCommands (GetState getState, SetState setState, Ask ask = {}, Tell tell = {});

    /** Runs the command if it is one of the two; returns whether it was. */
    bool handle (const TdCommand& command);

    /** After the dialogs: saves to the chosen file (the extension becomes ".tdrp"), or loads one. */
    void saveChosen (const juce::File& chosen);
    void loadChosen (const juce::File& file);

private:
    void launch (const juce::String& title, int flags, void (PresetCommands::*onChosen) (const juce::File&));
    void write (const juce::File& target);

    GetState getState;
    SetState setState;
    Ask ask;
    Tell tell;

    /** The dialog of the last command; it must outlive the open dialog. */
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetCommands)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCommands)
};
