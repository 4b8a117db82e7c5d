#pragma once

#include "ParamData.h"

#include <array>

class SolvaneParamsManager;

/** The clipboard and the snapshot table of one parameter manager: values in real units, indexed by snapshot number
    (row) and automatable id (column). A plain record owned by the manager; message thread, except for the saved-state
    reader and writer, which rely on nothing else using the manager meanwhile. */
struct DorvelPreset
{
    using ValueSet = std::array<float, ParamData::numAutomatableParams>;
    using SnapshotTable = std::array<ValueSet, ParamData::numSnapshots>;

    SolvaneParamsManager* manager = nullptr;
    ValueSet clipboard {};
    SnapshotTable snapshots {};
    bool clipboardFilled = false;
};
