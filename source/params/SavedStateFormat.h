#pragma once

#include "ParamData.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <limits>

/** The names and limits of the saved plug-in state, shared by its writer (the processor) and its
    reader (the parameter model). The bytes carry no header or version of their own: the root
    tree's type is the version, and entries are found by "PARAM_ID", never by "NAME".
    Plain constants: any thread. */
namespace SavedStateFormat
{
inline constexpr const char* currentRootType = "SOLVANE_1_3_0";
inline constexpr const char* legacyRootType = "SOLVANE_2_0_0";
inline constexpr const char* legacyXmlRootTag = "TindralEqV_0_9_0";

inline constexpr const char* snapshotType = "SNAPSHOT";
inline constexpr const char* paramType = "PARAM";
inline constexpr const char* settingsType = "SETTINGS";
inline constexpr const char* settingType = "NA_PARAM";

inline constexpr const char* snapNoProperty = "SNAP_NO";
inline constexpr const char* nameProperty = "NAME";
inline constexpr const char* paramIdProperty = "PARAM_ID";
inline constexpr const char* valueProperty = "VALUE";

inline constexpr int numSnapshots = 32;
inline constexpr int numParams = ParamData::numAutomatableParams;
inline constexpr int numSettings = ParamData::numNotAutomatableParams;
using ParamData::snapshotParamId;
inline constexpr int numLegacyXmlParams = snapshotParamId; // the oldest form has no snapshot selector

/** Bit n set for each non-automatable id n from first to last. */
constexpr std::uint64_t settingBits (int first, int last) noexcept
{
    std::uint64_t bits = 0;

    for (int id = first; id <= last; ++id)
        bits |= std::uint64_t { 1 } << id;

    return bits;
}

constexpr std::uint64_t settingBits (int id) noexcept { return settingBits (id, id); }

/** Non-automatable ids that are transient and never written (bit n = id n). */
inline constexpr std::uint64_t neverWrittenSettings =
    settingBits (ParamData::isConnected) | settingBits (ParamData::canUndo, ParamData::mouseOverParam)
    | settingBits (ParamData::inLvlPeakL, ParamData::outLvlRmsPhR) | settingBits (ParamData::popupMenuOpened)
    | settingBits (ParamData::analyserSettingsWindowOpen, ParamData::chartCursorXyCoord)
    | settingBits (ParamData::filterAuditionLeft, ParamData::calverinEdition);

/** The id one past the last setting, where an old id 48 lands. */
inline constexpr int beyondLastSetting = numSettings;

/** Ids a reader never restores: the never-written ones plus the one past the last. */
inline constexpr std::uint64_t neverRestoredSettings = neverWrittenSettings | settingBits (beyondLastSetting);

/** The serial number of the bound unit: restored only while none is set. */
inline constexpr int connectedSerialNumberId = ParamData::connectedDevSn;

/** The node and property names above as identifiers, made once (an identifier made from text
    looks the text up in JUCE's string pool each time). */
struct Identifiers
{
    const juce::Identifier currentRoot { currentRootType };
    const juce::Identifier legacyRoot { legacyRootType };
    const juce::Identifier snapshot { snapshotType };
    const juce::Identifier param { paramType };
    const juce::Identifier settings { settingsType };
    const juce::Identifier setting { settingType };
    const juce::Identifier snapNo { snapNoProperty };
    const juce::Identifier name { nameProperty };
    const juce::Identifier paramId { paramIdProperty };
    const juce::Identifier value { valueProperty };
};

inline const Identifiers& identifiers()
{
    static const Identifiers instance;
    return instance;
}

/** A number read from a state, as the float the model stores; NaN for one that is not finite or
    lies beyond the float range (narrowing such a double is undefined). */
inline float toStoredFloat (double value) noexcept
{
    return std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max()
               ? (float) value
               : std::numeric_limits<float>::quiet_NaN();
}

inline constexpr bool isWrittenSetting (int id) noexcept
{
    return id >= 0 && id < numSettings && ((neverWrittenSettings >> id) & 1u) == 0;
}

inline constexpr bool isNeverRestoredSetting (int id) noexcept
{
    return id >= 0 && id <= beyondLastSetting && ((neverRestoredSettings >> id) & 1u) != 0;
}
} // namespace SavedStateFormat
