#pragma once

#include <juce_core/juce_core.h>

/** The commands the main menu, the connection timer and the model exchange through the command queue. */
namespace Ids::tdSolvane
{
#define TD_SOLVANE_COMMAND_ID(name) static inline const juce::Identifier name { #name };
TD_SOLVANE_COMMAND_ID (copy)
TD_SOLVANE_COMMAND_ID (paste)
TD_SOLVANE_COMMAND_ID (pasteToAll)
TD_SOLVANE_COMMAND_ID (undo)
TD_SOLVANE_COMMAND_ID (redo)
TD_SOLVANE_COMMAND_ID (resetPreset)
TD_SOLVANE_COMMAND_ID (showDeviceSelector)
TD_SOLVANE_COMMAND_ID (revertHardwareSettings)
#undef TD_SOLVANE_COMMAND_ID
} // namespace Ids::tdSolvane
