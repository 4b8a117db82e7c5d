#include "SavedStateReader.h"

#include "LegacyValues.h"
#include "SavedStateContent.h"
#include "SolvaneParamsManager.h"
#include "TdDawParameter.h"

#include <cmath>

// The manager's state entry points live with the reader they hand over to.
void SolvaneParamsManager::setStateInformation (const void* data, int sizeInBytes, DorvelUndoManager::LoadOrigin origin)
{
    SavedStateReader::restore (*this, data, sizeInBytes, origin);
}

float SolvaneParamsManager::translateOldPrmValueTo_v1_3_0_prmValue (int id, float oldValue)
{
    return LegacyValues::translate (id, oldValue);
}

namespace
{
void writeInGesture (SolvaneParamsManager& manager, int id, float value)
{
    manager.beginParamGesture (nullptr, id);
    manager.setParamValue (nullptr, id, value);
    manager.endParamGesture (nullptr, id);
}
} // namespace

bool SavedStateReader::restore (SolvaneParamsManager& manager, const void* data, int sizeInBytes,
                                DorvelUndoManager::LoadOrigin origin, const Around& around,
                                std::optional<std::uint64_t> startedAt)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // The menu-bar commands clicked, the recall chosen and the host writes made before the load act first, as their
    // turns would, so the load always wins over them; linked values and bandwidths land in the step of their edit.
    // The bytes are read once, over the rows as those leave them.
    if (startedAt.has_value())
        manager.land (*startedAt - 1);
    else
        manager.land();

    auto content = SavedStateContent::read (data, (size_t) sizeInBytes, manager.getPreset().snapshots);

    if (! content)
        return false;

    if (around.beforeLoad)
        around.beforeLoad();

    restoreContent (manager, *content, origin);

    if (around.afterLoad)
        around.afterLoad();

    return true;
}

void SavedStateReader::restoreContent (SolvaneParamsManager& manager, SavedStateContent& content,
                                       DorvelUndoManager::LoadOrigin origin)
{
    // the load is a step of its own: nothing of an edit before it may land inside it
    manager.land (std::nullopt, { TdParamsManager::Kind::follower, TdParamsManager::Kind::recall });
    auto& history = manager.getUndoManager();
    history.beginLoad (origin);
    const auto rowsBefore = manager.getPreset().snapshots;

    if (content.form == SavedStateContent::Form::legacyXml)
        restoreOldestForm (manager, content);
    else
        restoreTree (manager, content);

    // The rows the load replaced ride with its step, which they make even where nothing on show changed, so
    // that undo gives back every snapshot.
    history.endLoad (rowsBefore, manager.getPreset().snapshots);

    // Every host parameter shows the loaded value, also where the model's value did not change but the
    // host's position only snapped to it.
    for (int id = 0; id < manager.getNumParams(); ++id)
        if (auto* parameter = dynamic_cast<TdDawParameter*> (manager.getHostParameter (id)))
            parameter->showModelValue (manager.getParamValue (id));
}

void SavedStateReader::restoreTree (SolvaneParamsManager& manager, SavedStateContent& content)
{
    using namespace SavedStateFormat;
    auto& table = content.snapshots;

    // Row 0 names the selected snapshot; outside 0..31 the current one stays. Every row then
    // carries the recalled row's number, as the model keeps it.
    const auto k = std::trunc (table[0][snapshotParamId]);
    const auto row = k >= 0.0f && k <= (float) (numSnapshots - 1) ? (int) k : manager.getCurrentSnapshotNumber();

    for (auto& r : table)
        r[snapshotParamId] = (float) row;

    manager.getPreset().snapshots = table;

    // The settings first and at once, so that the values below meet the channel selection and engage link of
    // the state, and nothing applied later changes what was loaded.
    for (const auto& setting : content.settings)
    {
        if (setting.id == connectedSerialNumberId
            && ! (manager.getNonAutomatableParamValue (setting.id) == juce::var ((juce::int64) 0)))
            continue;

        if (setting.hasValue)
            manager.restoreSetting (setting.id, setting.value);
        else if (auto* barrier = manager.getBarrier (setting.id))
            barrier->discardPending();
    }

    // The values come from the state as read, not from the table, which writing "EQ MODE" back
    // to stereo may re-synchronise before the other ids are written.
    const auto values = table[(size_t) row];

    SolvaneParamsManager::FullRecallScope fullRecall (manager);
    SolvaneParamsManager::BulkWriteScope bulk (manager);
    writeInGesture (manager, snapshotParamId, (float) row);

    for (int id = 0; id < snapshotParamId; ++id)
        writeInGesture (manager, id, values[(size_t) id]);

    // The writes store their snapped values in the recalled row (a default between two steps, such as
    // 2000 Hz, becomes 1998 Hz), and returning to stereo copies one channel there first: the rows are
    // the state's own again, as it holds them.
    manager.getPreset().snapshots = table;
}

void SavedStateReader::restoreOldestForm (SolvaneParamsManager& manager, const SavedStateContent& content)
{
    SolvaneParamsManager::BulkWriteScope bulk (manager);

    for (int id = 0; id < SavedStateFormat::numLegacyXmlParams; ++id)
    {
        auto v = content.legacyValues[(size_t) id];

        // Old states added 2 to the channel mode when the right channel was selected.
        if (id == ParamIds::eqMode && v > 1.0f)
        {
            manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
            v -= 2.0f;
        }

        writeInGesture (manager, id, LegacyValues::translate (id, v));
    }
}
