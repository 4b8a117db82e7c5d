/*
 * Builds the saved state as a value tree and serialises it into a memory block. The tree holds one
 * snapshot node per snapshot index, each with one param node per automatable value, and then one
 * settings node with only the settings SavedStateFormat marks as written. The Cache keeps the last
 * bytes together with a copy of the snapshot rows and written settings they came from.
 * Cache::write compares that copy with the manager and writes again only when something differs;
 * otherwise it hands back the stored bytes.
 */
#include "SolvaneStateWriter.h"

#include "params/ParamData.h"
#include "params/SavedStateFormat.h"
#include "params/SolvaneParamsManager.h"

juce::ValueTree SolvaneStateWriter::createTree (const SolvaneParamsManager& manager)
{
    const auto& id = SavedStateFormat::identifiers();
    const auto& table = manager.getPreset().snapshots;
    juce::ValueTree root (id.currentRoot);

    for (int s = 0; s < SavedStateFormat::numSnapshots; ++s)
    {
        juce::ValueTree snapshot (id.snapshot);
        snapshot.setProperty (id.snapNo, s, nullptr);

        for (int p = 0; p < SavedStateFormat::numParams; ++p)
        {
            juce::ValueTree param (id.param);
            param.setProperty (id.name, ParamData::paramName[(size_t) p], nullptr);
            param.setProperty (id.paramId, p, nullptr);
            // Snapshot values are stored as doubles whatever the table's element type.
            param.setProperty (id.value, (double) table[(size_t) s][(size_t) p], nullptr);
            snapshot.appendChild (param, nullptr);
        }

        root.appendChild (snapshot, nullptr);
    }

    juce::ValueTree settings (id.settings);

    for (int n = 0; n < SavedStateFormat::numSettings; ++n)
    {
        // A skipped setting leaves no node, but each written node keeps its own index n as
        // paramId, so the ids in the settings node may have gaps.
        if (! SavedStateFormat::isWrittenSetting (n))
            continue;

        juce::ValueTree setting (id.setting);
        setting.setProperty (id.name, ParamData::naParamName[(size_t) n], nullptr);
        setting.setProperty (id.paramId, n, nullptr);
        setting.setProperty (id.value, manager.getNonAutomatableParamValue (n), nullptr);
        settings.appendChild (setting, nullptr);
    }

    root.appendChild (settings, nullptr);
    return root;
}

void SolvaneStateWriter::write (const SolvaneParamsManager& manager, juce::MemoryBlock& destData)
{
    // With appending off, the stream writes from the block's start, so destData ends up holding
    // only the new bytes.
    juce::MemoryOutputStream out (destData, false);
    createTree (manager).writeToStream (out);
}

bool SolvaneStateWriter::Cache::holds (const SolvaneParamsManager& manager) const
{
    if (! filled || rows != manager.getPreset().snapshots)
        return false;

    // k walks the compact settings vector, which holds written settings only. It advances only on
    // a written setting, in the same order write pushes them. equalsWithSameType counts a change
    // of type (an int 1 against a double 1.0) as a difference.
    for (int n = 0, k = 0; n < SavedStateFormat::numSettings; ++n)
        if (SavedStateFormat::isWrittenSetting (n))
            if (! settings[(size_t) k++].equalsWithSameType (manager.getNonAutomatableParamValue (n)))
                return false;

    return true;
}

void SolvaneStateWriter::Cache::write (const SolvaneParamsManager& manager, juce::MemoryBlock& destData)
{
    if (! holds (manager))
    {
        SolvaneStateWriter::write (manager, bytes);
        rows = manager.getPreset().snapshots;
        settings.clear();

        for (int n = 0; n < SavedStateFormat::numSettings; ++n)
            if (SavedStateFormat::isWrittenSetting (n))
                settings.push_back (manager.getNonAutomatableParamValue (n).clone());

        filled = true;
    }

    // destData receives a copy of the stored bytes, whether they were just written or reused.
    destData = bytes;
}
