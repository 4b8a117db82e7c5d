#pragma once

#include "SavedStateFormat.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>
#include <vector>

/** A saved state read whole into plain values before anything of the model changes, so that bytes
    which fail their checks change nothing.

    Value trees ("SOLVANE_1_3_0", and the older "SOLVANE_2_0_0" with its old normalised values and
    old settings ids) fill a copy of the snapshot table and list the settings to restore; the
    oldest form (XML rooted at "TindralEqV_0_9_0") gives one set of old values for every id but SNAPSHOT.
    Entries that point outside the tables are skipped, every stored value is finite and within its
    parameter's range, and settings are limited to their legal values.

    Pure: any thread. */
class SavedStateContent
{
public:
    using ValueSet = std::array<float, SavedStateFormat::numParams>;
    using SnapshotTable = std::array<ValueSet, SavedStateFormat::numSnapshots>;

    enum class Form
    {
        current,    // "SOLVANE_1_3_0"
        legacyTree, // "SOLVANE_2_0_0"
        legacyXml   // "TindralEqV_0_9_0"
    };

    struct Setting
    {
        int id = -1;     // today's non-automatable id, never one that is never restored
        juce::var value; // void when the entry had no "VALUE": the current value stays
        bool hasValue = false;
    };

    /** Reads the bytes; nothing when they are no state of a known form or are damaged.
        currentTable is the model's snapshot table, which the rows of a value tree overwrite. */
    static std::optional<SavedStateContent> read (const void* data, size_t numBytes,
                                                  const SnapshotTable& currentTable);

    /** A non-automatable value limited to the legal values of its id, keeping its variant type;
        nothing when it cannot be one (a non-number for an id with limits, a non-finite number).
        Ids without limits pass unchanged. */
    static std::optional<juce::var> limitSetting (int id, const juce::var& value);

    Form form = Form::current;

    /** Value trees: the table given to read(), with the state's rows written into it. */
    SnapshotTable snapshots {};

    /** Value trees: the settings in document order. */
    std::vector<Setting> settings;

    /** Oldest form: old normalised values of every id but SNAPSHOT. */
    std::array<float, SavedStateFormat::numLegacyXmlParams> legacyValues {};

private:
    void readTree (const juce::ValueTree& root);
    void readSnapshot (const juce::ValueTree& snapshot);
    void readSettings (const juce::ValueTree& settingsTree);
    float storedValue (int id, int position, const juce::var* value) const;
};
