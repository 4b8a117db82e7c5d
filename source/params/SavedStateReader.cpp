#include "SavedStateReader.h"

#include "LegacyValues.h"
#include "SavedStateContent.h"
#include "SolvaneParamsManager.h"

#include <cmath>

// The manager's state entry points live with the reader they hand over to.
void SolvaneParamsManager::setStateInformation (const void* data, int sizeInBytes)
{
    SavedStateReader::restore (*this, data, sizeInBytes);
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

void SavedStateReader::restore (SolvaneParamsManager& manager, const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto content = SavedStateContent::read (data, (size_t) sizeInBytes, manager.getPreset().snapshots);

    if (! content)
        return;

    if (content->form == SavedStateContent::Form::legacyXml)
        restoreOldestForm (manager, *content);
    else
        restoreTree (manager, *content);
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

    for (const auto& setting : content.settings)
    {
        if (setting.id == connectedSerialNumberId
            && ! (manager.getNonAutomatableParamValue (setting.id) == juce::var ((juce::int64) 0)))
            continue;

        if (auto* barrier = manager.getBarrier (setting.id))
            barrier->setValue (setting.hasValue ? setting.value : manager.getNonAutomatableParamValue (setting.id));
    }

    // The values come from the state as read, not from the table, which writing "EQ MODE" back
    // to stereo may re-synchronise before the other ids are written.
    const auto values = table[(size_t) row];

    SolvaneParamsManager::FullRecallScope fullRecall (manager);
    SolvaneParamsManager::BulkWriteScope bulk (manager);
    writeInGesture (manager, snapshotParamId, (float) row);

    for (int id = 0; id < snapshotParamId; ++id)
        writeInGesture (manager, id, values[(size_t) id]);
}

void SavedStateReader::restoreOldestForm (SolvaneParamsManager& manager, const SavedStateContent& content)
{
    SolvaneParamsManager::BulkWriteScope bulk (manager);

    for (int id = 0; id < SavedStateFormat::numLegacyXmlParams; ++id)
    {
        auto v = content.legacyValues[(size_t) id];

        // Old states added 2 to the channel mode when the right channel was selected.
        if (id == 0 && v > 1.0f)
        {
            manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
            v -= 2.0f;
        }

        writeInGesture (manager, id, LegacyValues::translate (id, v));
    }
}
