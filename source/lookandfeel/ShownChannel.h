#pragma once

#include "params/TdParamsManager.h"

/** The channel the editor shows and edits, from "EQ MODE" and "SELECTED CHANNEL". In M/S and DUAL it is the selected
    channel; in stereo both channels hold the same values and every view edits them through the left one, whatever
    is selected (a load, an undo, a paste or the host can bring stereo back with the second channel still selected).

    A view that picks a channel listens to both ids and asks here whenever either changes: a load writes "SELECTED
    CHANNEL" before "EQ MODE", an undo, a paste or the host's automation writes "EQ MODE" alone, and each view must
    end on the same channel whichever came last. Each view reads "SELECTED CHANNEL" its own way and passes the
    channel it read.

    Message thread. */
namespace ShownChannel
{
/** True when the manager's "EQ MODE" rounds to 0 (stereo), or when the manager has no such parameter. */
bool isStereo (const TdParamsManager& manager) noexcept;

/** The channel shown for the selected one: 0 in stereo, else the selected channel as given. */
int of (const TdParamsManager& manager, int selected) noexcept;
} // namespace ShownChannel
