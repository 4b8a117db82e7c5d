/*
 * Holds the product's parameter schema as compile-time constants: counts, the names of the
 * automatable and non-automatable ids, the section bit set, the unit's step tables, the default
 * real values, the left/right pair tables and the id-to-section table. Several tables are indexed
 * by an id minus the first id they cover, defaultValueArray from engageL and paramHandleIdArray
 * from hpfBypassL, and static_asserts tie their lengths to those ranges. getDefaultParamValue and
 * getParamHandleId supply the fallback for ids outside a table, while ParamData.cpp proves at
 * build time that the names and pairs match ParamIds. The step tables are indexed by the unit's
 * step number; LegacyValues clamps its indexes into them and scales the tenth-unit ones it reads.
 */
#pragma once

#include "ParamIds.h"

#include <array>
#include <cstddef>
#include <cstdint>

/** The product's parameter schema as plain constants: names, the unit's step tables, defaults, channel pairs and
    section identifiers. Constant data; any thread may read it. */
namespace ParamData
{
// paramName is sized by this count: a name list longer than it does not compile, and a shorter one
// leaves null entries at the end.
inline constexpr int numAutomatableParams = ParamIds::numIds;
// Equals numNotAutomatableParams below (isConnected 0 to calverinEdition 50); naParamName holds
// one more entry for its trailing empty name.
inline constexpr int numNonAutomatableParams = 51;
inline constexpr int numSnapshots = 32;

/** Automatable ids the model itself treats specially. */
inline constexpr int eqModeParamId = ParamIds::eqMode;
// Plain ints equal to the ParamIds constants, so they compare with and index like any other id.
inline constexpr int engageLParamId = ParamIds::engageL;
inline constexpr int engageRParamId = ParamIds::engageR;
// SNAPSHOT is the last automatable id and has no default entry, no channel pair and no section.
inline constexpr int snapshotParamId = ParamIds::snapshot;

/** Host-visible names of the automatable ids 0 to 85. */
inline constexpr std::array<const char*, numAutomatableParams> paramName {
    "EQ MODE", "ENGAGE L", "ENGAGE R", "OUT LEVEL L",
    "OUT LEVEL R", "HPF L bypass", "HPF R bypass", "HPF L frequency",
    "HPF R frequency", "HPF L resonance", "HPF R resonance", "LPF L bypass",
    "LPF R bypass", "LPF L frequency", "LPF R frequency", "EQ1 L bypass",
    "EQ1 R bypass", "EQ1 L frequency", "EQ1 R frequency", "EQ1 L gain",
    "EQ1 R gain", "EQ1 L bandwidth", "EQ1 R bandwidth", "EQ2 L bypass",
    "EQ2 R bypass", "EQ2 L frequency", "EQ2 R frequency", "EQ2 L gain",
    "EQ2 R gain", "EQ2 L bandwidth", "EQ2 R bandwidth", "EQ3 L bypass",
    "EQ3 R bypass", "EQ3 L frequency", "EQ3 R frequency", "EQ3 L gain",
    "EQ3 R gain", "EQ3 L bandwidth", "EQ3 R bandwidth", "EQ4 L bypass",
    "EQ4 R bypass", "EQ4 L frequency", "EQ4 R frequency", "EQ4 L gain",
    "EQ4 R gain", "EQ4 L bandwidth", "EQ4 R bandwidth", "PUL L bypass",
    "PUL R bypass", "PUL L lo boost", "PUL R lo boost", "PUL L lo cut",
    "PUL R lo cut", "PUL L lo frequency", "PUL R lo frequency", "PUL L hi boost",
    "PUL R hi boost", "PUL L hi boost bandwidth", "PUL R hi boost bandwidth", "PUL L hi boost frequency",
    "PUL R hi boost frequency", "PUL L hi cut", "PUL R hi cut", "PUL L hi cut frequency",
    "PUL R hi cut frequency", "HPF L slope", "HPF R slope", "HPF L resonant enable",
    "HPF R resonant enable", "EQ1 lock", "EQ1 L autoQ", "EQ1 R autoQ",
    "EQ1 L shelf enable", "EQ1 R shelf enable", "EQ2 lock", "EQ2 L autoQ",
    "EQ2 R autoQ", "EQ3 lock", "EQ3 L autoQ", "EQ3 R autoQ",
    "EQ4 lock", "EQ4 L autoQ", "EQ4 R autoQ", "EQ4 L shelf enable",
    "EQ4 R shelf enable", "SNAPSHOT",
};

/** Ids of the non-automatable parameters. */
enum NotAutomatableParamEnum
{
    // The enum value is the index into naParamName, whose names are saved-settings keys, so an id
    // inserted here must be inserted at the same place there or every later id reads and writes
    // the wrong key.
    isConnected = 0,
    selectedChannel,
    channelFocus,
    hardwareAB,
    scaleFactor,
    snapshotVisible,
    canUndo,
    canRedo,
    canPaste,
    mouseOverEditor,
    // Holds a FilterHandleId as an int, noFilter by default; mouseDragFilter below works the same
    // way.
    mouseOverFilter,
    mouseDragFilter,
    mouseOverChart,
    // Its value is a text of '0' and '1' flags, one per automatable id plus one, not a number.
    mouseOverParam,
    levelMeterType,
    levelMeterPhTime,
    // The first of sixteen meter ids that must stay consecutive up to outLvlRmsPhR, because
    // makeDefault gives -120.0 to the whole range by one comparison.
    inLvlPeakL,
    inLvlPeakR,
    inLvlPeakPhL,
    inLvlPeakPhR,
    inLvlRmsL,
    inLvlRmsR,
    inLvlRmsPhL,
    inLvlRmsPhR,
    outLvlPeakL,
    outLvlPeakR,
    outLvlPeakPhL,
    outLvlPeakPhR,
    outLvlRmsL,
    outLvlRmsR,
    outLvlRmsPhL,
    outLvlRmsPhR,
    connectedDevSn,
    shouldBeConnected,
    graphScale,
    // The LINKED ENGAGE switch that EngageParameterLinker consults outside stereo mode; it is
    // among the ids restored with the state.
    linkedEngage,
    // Its saved name, "PopupMenuOpened", differs in style from the upper-case names of the others;
    // it is not restored with the state.
    popupMenuOpened,
    analyserResolution,
    analyserSpeed,
    analyserSlope,
    analyserZoom,
    analyserFreeze,
    analyserOnOff,
    analyserIoRouteId,
    analyserSettingsWindowOpen,
    // Holds an array, with -1 as its single element by default, rather than a number;
    // chartCursorXyCoord below holds a two-element array.
    handleXyqDrag,
    chartCursorXyCoord,
    auditingOption,
    filterAuditionLeft,
    filterAuditionRight,
    calverinEdition,
    // The count of the ids above, 51; numNonAutomatableParams repeats it as a plain constant.
    numNotAutomatableParams
};

/** Names of the non-automatable ids, followed by one empty entry. The names are also the keys of saved settings. */
inline constexpr std::array<const char*, numNonAutomatableParams + 1> naParamName {
    "IS CONNECTED", "SELECTED CHANNEL", "CHANNEL FOCUS",
    "HARDWARE AB", "SCALE FACTOR", "SNAPSHOT VISIBLE",
    "CAN UNDO", "CAN REDO", "CAN PASTE",
    "MOUSE OVER EDITOR", "MOUSE OVER FILTER", "MOUSE DRAG FILTER",
    "MOUSE OVER CHART", "MOUSE OVER PARAM", "LEVEL METER TYPE",
    "LEVEL METER PH TIME", "IN LVL PEAK L", "IN LVL PEAK R",
    "IN LVL PEAK PH L", "IN LVL PEAK PH R", "IN LVL RMS L",
    "IN LVL RMS R", "IN LVL RMS PH L", "IN LVL RMS PH R",
    "OUT LVL PEAK L", "OUT LVL PEAK R", "OUT LVL PEAK PH L",
    "OUT LVL PEAK PH R", "OUT LVL RMS L", "OUT LVL RMS R",
    "OUT LVL RMS PH L", "OUT LVL RMS PH R", "CONNECTED DEV SN",
    "SHOULD BE CONNECTED", "GRAPH SCALE", "LINKED ENGAGE",
    "PopupMenuOpened", "ANALYSER RESOLUTION", "ANALYSER SPEED",
    "ANALYSER SLOPE", "ANALYSER ZOOM", "ANALYSER FREEZE",
    "ANALYSER ON/OFF", "ANALYSER I/O ROUTE ID", "ANALYSER SETTINGS WINDOW OPEN",
    "HANDLE XYQ DRAG", "CHART CURSOR XY COORD", "AUDITING OPTION",
    "FILTER AUDITION (LEFT)", "FILTER AUDITION (RIGHT)", "CALVERIN EDITION",
    "",
};

/** One bit per section and channel; the right channel's bit is the left one's shifted left by 10. */
enum FilterHandleId : int
{
    // Left-channel bits run from 0x1 to 0x200 in the order HPF, LPF, EQ1 to EQ4, then the four
    // passive parts; shifting a left bit left by 10 gives the right one, so eq1L 0x4 becomes eq1R
    // 0x1000.
    hpfL = 0x1,
    lpfL = 0x2,
    eq1L = 0x4,
    eq2L = 0x8,
    eq3L = 0x10,
    eq4L = 0x20,
    // The passive section has four bits, one per part; its bypass and low-frequency ids carry
    // several of them at once in paramHandleIdArray, all four for the bypass and loBoostL | loCutL
    // for the low frequency.
    loBoostL = 0x40,
    loCutL = 0x80,
    hiBoostL = 0x100,
    hiCutL = 0x200,
    // The first right-channel bit; isRightChannelSection takes every value from here up to, but
    // not including, noFilter.
    hpfR = 0x400,
    lpfR = 0x800,
    eq1R = 0x1000,
    eq2R = 0x2000,
    eq3R = 0x4000,
    eq4R = 0x8000,
    loBoostR = 0x10000,
    loCutR = 0x20000,
    hiBoostR = 0x40000,
    hiCutR = 0x80000,
    // Far above the highest section bit, 0x80000, so isRightChannelSection's upper bound leaves it
    // out; getParamHandleId returns it for ids with no section.
    noFilter = 0x400000
};

/** Whether a section (one FilterSection bit) belongs to the right (or side) channel. */
inline constexpr bool isRightChannelSection (int section) noexcept { return section >= hpfR && section < noFilter; }

/** The section whose band the audio is limited to while its handle is held. */
enum AuditionFilterId : int
{
    // Unlike FilterHandleId these are plain counts, not bits: EQ1 and EQ4 have separate shelf and
    // bell entries, and the passive section has one per part.
    noAudition = 0,
    hpfAudition,
    eq1ShelfAudition,
    eq1BellAudition,
    eq2Audition,
    eq3Audition,
    eq4BellAudition,
    eq4ShelfAudition,
    loBoostAudition,
    loCutAudition,
    hiBoostAudition,
    hiCutAudition,
    lpfAudition
};

/** The four parametric bands. */
enum ParametricEqNo : int
{
    // Band numbers 0 to 3, unlike the bit values eq1L to eq4L of FilterHandleId.
    eq1 = 0,
    eq2,
    eq3,
    eq4
};

/** High-pass frequencies, Hz. */
inline constexpr std::array<int, 39> hpf_HzArray {
    10, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110,
    115, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240
};

/** Low-pass frequencies, kHz. */
inline constexpr std::array<int, 31> lpf_kHzArray {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 25, 27, 28, 30, 31, 33, 35,
    36, 37, 38
};

/** Band gains, 0.1 dB. */
inline constexpr std::array<int, 251> eq_GainArray {
    -150, -148, -146, -144, -142, -140, -138, -136, -134, -132, -130, -128, -126, -124, -122, -120, -118,
    -116, -114, -112, -110, -108, -106, -104, -102, -100, -99, -98, -97, -96, -95, -94, -93, -92, -91, -90,
    -89, -88, -87, -86, -85, -84, -83, -82, -81, -80, -79, -78, -77, -76, -75, -74, -73, -72, -71, -70, -69,
    -68, -67, -66, -65, -64, -63, -62, -61, -60, -59, -58, -57, -56, -55, -54, -53, -52, -51, -50, -49, -48,
    -47, -46, -45, -44, -43, -42, -41, -40, -39, -38, -37, -36, -35, -34, -33, -32, -31, -30, -29, -28, -27,
    -26, -25, -24, -23, -22, -21, -20, -19, -18, -17, -16, -15, -14, -13, -12, -11, -10, -9, -8, -7, -6, -5,
    -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
    77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 102, 104,
    106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 140, 142, 144, 146,
    148, 150
};

/** Band bandwidths, 0.1 Q. */
inline constexpr std::array<int, 31> eq_QArray {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 36, 48,
    70, 100
};

/** Passive boost and cut knob, 0.1 step. */
inline constexpr std::array<int, 101> pulltec_GainArray {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100
};

/** Passive high-boost bandwidth knob, 0.1 step. */
inline constexpr std::array<int, 101> pulltec_HiBQArray {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100
};

/** Passive high-cut knob, 0.1 step. */
inline constexpr std::array<int, 28> pulltec_HiCutGainArray {
    0, 3, 7, 11, 14, 18, 22, 25, 29, 33, 37, 40, 44, 48, 51, 55, 59, 62, 66, 70, 74, 77, 81, 85, 88, 92, 96,
    100
};

/** Passive low frequency, Hz. */
inline constexpr std::array<int, 4> pulltec_LoFreqArray {
    20, 30, 60, 100
};

/** Passive high-boost frequency, Hz. */
inline constexpr std::array<int, 10> pulltec_HiBoostFreqArray {
    3000, 4000, 5000, 6000, 8000, 10000, 12000, 16000, 20000, 28000
};

/** Passive high-cut frequency, Hz. */
inline constexpr std::array<int, 3> pulltec_HiCutFreqArray {
    5000, 10000, 20000
};

/** Output level, 0.1 dB (-11 is not a step of the unit). */
inline constexpr std::array<int, 159> outputLvlArray {
    -100, -97, -93, -90, -88, -85, -83, -80, -78, -75, -73, -70, -68, -66, -64, -62, -60, -58, -56, -54, -52,
    -50, -48, -47, -45, -43, -42, -40, -38, -37, -35, -33, -32, -30, -29, -28, -26, -25, -24, -23, -21, -20,
    -19, -18, -16, -15, -14, -12, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
    63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88,
    89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100
};

/** EQ1 frequencies, Hz. */
inline constexpr std::array<int, 256> eq1_HzArray {
    22, 23, 24, 26, 27, 29, 30, 32, 33, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 52, 53, 54,
    56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, 75, 76, 77, 78, 80, 81, 82, 83,
    84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107,
    108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150,
    151, 153, 155, 156, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 173, 174, 176,
    178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 190, 192, 194, 196, 198, 200, 201, 202, 203, 205,
    206, 208, 209, 210, 211, 212, 214, 215, 216, 218, 220, 222, 224, 226, 228, 230, 232, 234, 236, 238, 240,
    242, 244, 246, 248, 250, 252, 254, 256, 258, 260, 262, 264, 266, 268, 270, 272, 274, 276, 278, 280, 282,
    284, 286, 289, 292, 295, 298, 300, 303, 306, 309, 312, 315, 318, 321, 324, 327, 330, 333, 336, 339, 342,
    345, 348, 351, 354, 357, 360, 363, 365, 368, 372, 376, 380, 384, 388, 392, 396, 400, 404, 408, 412, 416,
    420, 425, 430, 435, 440, 445, 450, 455, 460, 465, 470, 475
};

/** EQ2 frequencies, Hz. */
inline constexpr std::array<int, 256> eq2_HzArray {
    90, 96, 102, 107, 113, 119, 125, 131, 136, 142, 147, 153, 158, 163, 168, 173, 179, 184, 189, 194, 199,
    204, 208, 213, 218, 222, 227, 232, 237, 241, 246, 250, 254, 258, 263, 267, 271, 276, 280, 284, 288, 293,
    297, 301, 305, 309, 314, 318, 322, 326, 330, 335, 339, 343, 347, 351, 356, 360, 364, 368, 372, 376, 380,
    384, 388, 392, 396, 400, 404, 408, 412, 417, 421, 425, 429, 433, 438, 442, 446, 450, 454, 458, 462, 466,
    470, 474, 478, 482, 486, 490, 494, 499, 503, 507, 511, 515, 520, 524, 528, 532, 537, 542, 546, 551, 556,
    560, 565, 570, 575, 579, 583, 588, 592, 596, 600, 604, 609, 613, 617, 621, 626, 631, 637, 642, 647, 652,
    657, 662, 667, 672, 677, 682, 688, 693, 698, 703, 708, 713, 718, 723, 729, 734, 739, 745, 750, 756, 761,
    766, 772, 777, 783, 789, 795, 801, 807, 813, 819, 824, 830, 836, 843, 850, 856, 863, 870, 876, 883, 890,
    897, 903, 910, 917, 924, 931, 938, 945, 952, 959, 966, 973, 982, 990, 998, 1007, 1015, 1024, 1032, 1040,
    1049, 1057, 1066, 1075, 1084, 1093, 1102, 1111, 1120, 1128, 1137, 1146, 1156, 1167, 1177, 1187, 1197,
    1207, 1218, 1228, 1238, 1248, 1260, 1272, 1285, 1297, 1309, 1321, 1333, 1345, 1357, 1369, 1383, 1397,
    1411, 1425, 1439, 1453, 1467, 1481, 1495, 1509, 1526, 1543, 1559, 1576, 1593, 1609, 1626, 1643, 1660,
    1676, 1697, 1717, 1737, 1758, 1778, 1799, 1819, 1839, 1860, 1880, 1886, 1900, 1920, 1950, 1970, 2000
};

/** EQ3 frequencies, Hz. */
inline constexpr std::array<int, 256> eq3_HzArray {
    460, 492, 524, 556, 588, 620, 652, 684, 716, 748, 775, 802, 829, 856, 883, 909, 936, 963, 990, 1017, 1044,
    1071, 1098, 1125, 1152, 1178, 1205, 1232, 1259, 1286, 1309, 1332, 1356, 1379, 1402, 1425, 1448, 1472,
    1495, 1518, 1541, 1564, 1587, 1610, 1633, 1656, 1679, 1702, 1725, 1748, 1771, 1794, 1817, 1840, 1863,
    1886, 1909, 1932, 1955, 1978, 1998, 2018, 2039, 2059, 2079, 2099, 2119, 2141, 2160, 2180, 2204, 2228,
    2253, 2277, 2301, 2325, 2349, 2374, 2398, 2422, 2444, 2466, 2488, 2510, 2533, 2555, 2577, 2599, 2621,
    2643, 2666, 2689, 2713, 2736, 2759, 2782, 2805, 2829, 2852, 2875, 2898, 2920, 2943, 2965, 2988, 3011,
    3033, 3056, 3078, 3101, 3126, 3152, 3177, 3202, 3228, 3253, 3278, 3303, 3329, 3354, 3380, 3406, 3431,
    3457, 3483, 3509, 3535, 3560, 3586, 3612, 3640, 3668, 3696, 3724, 3752, 3780, 3808, 3836, 3864, 3892,
    3920, 3947, 3975, 4002, 4030, 4058, 4085, 4113, 4140, 4168, 4201, 4234, 4268, 4301, 4334, 4367, 4400,
    4434, 4467, 4500, 4536, 4571, 4607, 4642, 4678, 4714, 4749, 4785, 4820, 4856, 4897, 4938, 4979, 5020,
    5061, 5101, 5142, 5183, 5224, 5265, 5309, 5353, 5397, 5441, 5486, 5530, 5574, 5618, 5662, 5706, 5750,
    5794, 5839, 5883, 5927, 5971, 6015, 6060, 6104, 6148, 6202, 6256, 6309, 6363, 6417, 6471, 6525, 6578,
    6632, 6686, 6749, 6812, 6875, 6938, 7001, 7064, 7127, 7190, 7253, 7316, 7385, 7455, 7524, 7594, 7663,
    7732, 7802, 7871, 7941, 8010, 8096, 8181, 8267, 8352, 8438, 8524, 8609, 8695, 8780, 8866, 8968, 9070,
    9173, 9275, 9377, 9479, 9581, 9684, 9786, 9888, 10004, 10120, 10236, 10352, 10468, 10584
};

/** EQ4 frequencies, Hz (the unit repeats its last step). */
inline constexpr std::array<int, 256> eq4_HzArray {
    960, 1022, 1084, 1146, 1208, 1270, 1332, 1394, 1456, 1518, 1571, 1624, 1677, 1730, 1783, 1836, 1889, 1942,
    1995, 2048, 2096, 2144, 2192, 2240, 2288, 2336, 2384, 2432, 2480, 2528, 2574, 2620, 2666, 2712, 2758,
    2804, 2850, 2896, 2942, 2988, 3029, 3070, 3111, 3152, 3193, 3234, 3275, 3316, 3357, 3398, 3438, 3478,
    3518, 3558, 3598, 3638, 3678, 3718, 3758, 3798, 3836, 3874, 3912, 3950, 3988, 4026, 4064, 4102, 4140,
    4178, 4217, 4256, 4295, 4334, 4373, 4412, 4451, 4490, 4529, 4568, 4611, 4654, 4697, 4740, 4783, 4826,
    4869, 4912, 4955, 4998, 5039, 5080, 5121, 5162, 5203, 5244, 5285, 5326, 5367, 5408, 5452, 5496, 5540,
    5584, 5628, 5672, 5716, 5760, 5804, 5848, 5897, 5946, 5995, 6044, 6093, 6142, 6191, 6240, 6289, 6338,
    6384, 6430, 6476, 6522, 6568, 6614, 6660, 6706, 6752, 6798, 6855, 6912, 6969, 7026, 7083, 7140, 7197,
    7254, 7311, 7368, 7426, 7484, 7542, 7600, 7658, 7716, 7774, 7832, 7890, 7948, 8008, 8068, 8128, 8188,
    8248, 8308, 8368, 8428, 8488, 8548, 8626, 8704, 8782, 8860, 8938, 9016, 9094, 9172, 9250, 9328, 9404,
    9480, 9556, 9632, 9708, 9784, 9860, 9936, 10012, 10088, 10176, 10264, 10352, 10440, 10528, 10616, 10704,
    10792, 10880, 10968, 11076, 11184, 11292, 11400, 11508, 11616, 11724, 11832, 11940, 12048, 12170, 12292,
    12414, 12536, 12658, 12780, 12902, 13024, 13146, 13268, 13413, 13558, 13703, 13848, 13993, 14138, 14283,
    14428, 14573, 14718, 14895, 15072, 15249, 15426, 15603, 15780, 15957, 16134, 16311, 16488, 16698, 16908,
    17118, 17328, 17538, 17748, 17958, 18168, 18378, 18588, 18872, 19156, 19440, 19724, 20008, 20292, 20576,
    20860, 21144, 21428, 21755, 22082, 22410, 22737, 23064, 23064
};

/** The automatable id of the bypass switch of a section (one section, or the same section of both channels),
    numAutomatableParams for noFilter, -1 for anything else. */
int getBypassParamForFilter (int filterHandleId) noexcept;
} // namespace ParamData

/** Default real values of the automatable ids ENGAGE L to HPF R slope, index id - 1; every other id defaults to 0. The EQ3 and EQ4
    frequency defaults are not steps of their tables and are only snapped when written through the manager. */
inline constexpr std::array<float, 66> defaultValueArray {
    1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 10.0f,
    0.0f, 0.0f, 1.0f, 1.0f, 38000.0f, 38000.0f, 1.0f, 1.0f,
    132.0f, 132.0f, 0.0f, 0.0f, 1.6f, 1.6f, 1.0f, 1.0f,
    537.0f, 537.0f, 0.0f, 0.0f, 1.6f, 1.6f, 1.0f, 1.0f,
    2000.0f, 2000.0f, 0.0f, 0.0f, 1.6f, 1.6f, 1.0f, 1.0f,
    7000.0f, 7000.0f, 0.0f, 0.0f, 1.6f, 1.6f, 1.0f, 1.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 3000.0f, 3000.0f, 0.0f, 0.0f, 20000.0f, 20000.0f,
    1.0f, 1.0f,
};

// 66 entries for ids 1 to 66, so adding an id inside this range without a default stops the build.
static_assert (defaultValueArray.size() == ParamIds::hpfSlopeR - ParamIds::engageL + 1);

/** The default real value of any automatable id: the table above for its ids, else 0. */
constexpr float getDefaultParamValue (int id) noexcept
{
    // Example: lpfFrequencyL is id 13, index 12, default 38000; eqMode (id 0), the ids after HPF R
    // slope, including the locks and SNAPSHOT, and negative ids all get 0.
    return (id >= ParamIds::engageL && id <= ParamIds::hpfSlopeR) ? defaultValueArray[(std::size_t) (id - ParamIds::engageL)]
                                                                 : 0.0f;
}

/** Left/right pairs of automatable ids that stay alike in stereo mode; entry k of one pairs with entry k of the
    other. */
inline constexpr std::array<int, 40> leftChannelParamIds {
    ParamIds::engageL, ParamIds::outLevelL, ParamIds::hpfBypassL, ParamIds::hpfFrequencyL, ParamIds::hpfResonanceL,
    ParamIds::lpfBypassL, ParamIds::lpfFrequencyL,
    ParamIds::eq1BypassL, ParamIds::eq1FrequencyL, ParamIds::eq1GainL, ParamIds::eq1BandwidthL,
    ParamIds::eq2BypassL, ParamIds::eq2FrequencyL, ParamIds::eq2GainL, ParamIds::eq2BandwidthL,
    ParamIds::eq3BypassL, ParamIds::eq3FrequencyL, ParamIds::eq3GainL, ParamIds::eq3BandwidthL,
    ParamIds::eq4BypassL, ParamIds::eq4FrequencyL, ParamIds::eq4GainL, ParamIds::eq4BandwidthL,
    ParamIds::pulBypassL, ParamIds::pulLoBoostL, ParamIds::pulLoCutL, ParamIds::pulLoFrequencyL, ParamIds::pulHiBoostL,
    ParamIds::pulHiBoostBandwidthL, ParamIds::pulHiBoostFrequencyL, ParamIds::pulHiCutL, ParamIds::pulHiCutFrequencyL,
    ParamIds::hpfSlopeL, ParamIds::hpfResonantEnableL, ParamIds::eq1AutoQL, ParamIds::eq1ShelfEnableL,
    ParamIds::eq2AutoQL, ParamIds::eq3AutoQL, ParamIds::eq4AutoQL, ParamIds::eq4ShelfEnableL,
};

/** Each left id's partner on the right channel: the next id. */
constexpr std::array<int, 40> rightIdsOf (const std::array<int, 40>& left) noexcept
{
    // Each right id is ParamIds::onChannel (left, 1); channelPairsNameOneControl in ParamData.cpp
    // checks every result by name, so engageL (1) gives engageR (2).
    std::array<int, 40> right {};
    for (std::size_t k = 0; k < left.size(); ++k)
        right[k] = ParamIds::onChannel (left[k], 1);
    return right;
}

// Built at compile time from the left table, so both tables share order and length and only
// leftChannelParamIds is edited by hand.
inline constexpr std::array<int, 40> rightChannelParamIds = rightIdsOf (leftChannelParamIds);

/** The section (a FilterHandleId) of the automatable ids HPF L bypass to EQ4 R shelf enable, index id - 5; the
    locks have none (-1). */
inline constexpr std::array<int, 80> paramHandleIdArray {
    0x1, 0x400, 0x1, 0x400, 0x1, 0x400, 0x2, 0x800, 0x2, 0x800,  // ids 5-14
    0x4, 0x1000, 0x4, 0x1000, 0x4, 0x1000, 0x4, 0x1000, 0x8, 0x2000,  // ids 15-24
    0x8, 0x2000, 0x8, 0x2000, 0x8, 0x2000, 0x10, 0x4000, 0x10, 0x4000,  // ids 25-34
    0x10, 0x4000, 0x10, 0x4000, 0x20, 0x8000, 0x20, 0x8000, 0x20, 0x8000,  // ids 35-44
    0x20, 0x8000, 0x3c0, 0xf0000, 0x40, 0x10000, 0x80, 0x20000, 0xc0, 0x30000,  // ids 45-54
    0x100, 0x40000, 0x100, 0x40000, 0x100, 0x40000, 0x200, 0x80000, 0x200, 0x80000,  // ids 55-64
    0x1, 0x400, 0x1, 0x400, -1, 0x4, 0x1000, 0x4, 0x1000, -1,  // ids 65-74
    0x8, 0x2000, -1, 0x10, 0x4000, -1, 0x20, 0x8000, 0x20, 0x8000,  // ids 75-84
};

// 80 entries for ids 5 to 84, so an id added in that range needs its section here as well.
static_assert (paramHandleIdArray.size() == ParamIds::eq4ShelfEnableR - ParamIds::hpfBypassL + 1);

/** The section of any automatable id: the table above for its ids, noFilter otherwise. */
constexpr int getParamHandleId (int id) noexcept
{
    // Example: PUL L lo frequency is id 53, index 48, section 0xc0 (loBoostL | loCutL), for which
    // getBypassParamForFilter returns pulBypassL. The locks give -1, while eqMode, ENGAGE, OUT
    // LEVEL and SNAPSHOT give noFilter.
    return (id >= ParamIds::hpfBypassL && id <= ParamIds::eq4ShelfEnableR)
               ? paramHandleIdArray[(std::size_t) (id - ParamIds::hpfBypassL)]
               : ParamData::noFilter;
}
