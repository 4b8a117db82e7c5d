#pragma once

#include "DorvelUndoManager.h"

#include <cstdint>
#include <functional>
#include <optional>

class SolvaneParamsManager;
class SavedStateContent;

/** Restores a saved state into the parameter model: the work behind
    SolvaneParamsManager::setStateInformation.

    What was started before the load lands first, oldest first (TdParamsManager::land:
    queued menu-bar commands, a recall of the unit's settings, host writes still waiting, linked
    values), so the load wins over them. The bytes are then read whole (SavedStateContent), once; bytes of no known form,
    or damaged ones, change nothing. A value
    tree then replaces the snapshot table, sets its settings at once ("CONNECTED DEV SN" only while
    no unit's serial number is set; "LINKED ENGAGE" copies no switch when a load turns it on) and
    recalls the selected snapshot, each id in its own gesture, with the full-recall request held
    only for the load. The oldest form writes its translated values into the current snapshot.
    Linked values still on their way land first, in the step of the edit they follow. The load is an
    undo step of its own and carries the rows it replaced (DorvelUndoManager::beginLoad, endLoad).

    Runs on the thread of its caller and relies on nothing else using the manager meanwhile: the
    message thread, or a host thread that holds the message manager lock. */
class SavedStateReader
{
public:
    /** What the caller does around the load itself, once the bytes have been read and found good: the unit is
        told before the load and sent what it left after it. Neither is called for bytes that load nothing. */
    struct Around
    {
        std::function<void()> beforeLoad;
        std::function<void()> afterLoad;
    };

    /** The one load of saved bytes: settle, read once, load. False when the bytes load nothing. A load started
        earlier than now (startedAt, the number it took on the model's clock) lands only what was started before it. */
    static bool restore (SolvaneParamsManager& manager, const void* data, int sizeInBytes,
                         DorvelUndoManager::LoadOrigin origin, const Around& around = {},
                         std::optional<std::uint64_t> startedAt = std::nullopt);

    /** The load of content already read, over the model as it stands; for a caller that has settled what was on its
        way and read the bytes itself (read them after settling: the rows a state leaves out are the model's). */
    static void restoreContent (SolvaneParamsManager& manager, SavedStateContent& content,
                                DorvelUndoManager::LoadOrigin origin);

private:
    static void restoreTree (SolvaneParamsManager& manager, SavedStateContent& content);
    static void restoreOldestForm (SolvaneParamsManager& manager, const SavedStateContent& content);
};
