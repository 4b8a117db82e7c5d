/*
 * Pins the parameter schema kept in ParamData and NonAutomatableParams. Step tables are checked by
 * size, sum and order, so changing one entry alters the sum. Further tests cover names and
 * defaults of automatable ids, how left and right channel ids pair up, the section mask of each id
 * and the bypass id for a mask. The names, typed defaults and restore-with-state flags of the
 * non-automatable parameters are checked last.
 */
#include <params/NonAutomatableParams.h>
#include <params/ParamData.h>

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Checks one table's length, the sum of its entries and its order between neighbours. A table of
// zero or one entries always passes the order check.
template <typename T, std::size_t N>
void expectTable (const char* name, const std::array<T, N>& table, std::size_t size, long long sum, bool strictlyIncreasing)
{
    SCOPED_TRACE (name);
    EXPECT_EQ (table.size(), size);
    // Starting from 0LL makes std::accumulate add in long long, whatever T is.
    EXPECT_EQ (std::accumulate (table.begin(), table.end(), 0LL), sum);

    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_TRUE (strictlyIncreasing ? table[i - 1] < table[i] : table[i - 1] <= table[i]) << "at " << i;
}
} // namespace

TEST (StepTables, SizesAndSumsMatchTheUnit)
{
    using namespace ParamData;
    // Each call gives the expected size, the sum, and whether the table must rise strictly.
    expectTable ("hpf", hpf_HzArray, 39, 3806, true);
    expectTable ("lpf", lpf_kHzArray, 31, 573, true);
    expectTable ("gain", eq_GainArray, 251, 0, true);
    expectTable ("q", eq_QArray, 31, 633, true);
    expectTable ("pul gain", pulltec_GainArray, 101, 5050, true);
    expectTable ("pul hi bq", pulltec_HiBQArray, 101, 5050, true);
    expectTable ("pul hi cut gain", pulltec_HiCutGainArray, 28, 1387, true);
    expectTable ("pul lo freq", pulltec_LoFreqArray, 4, 210, true);
    expectTable ("pul hi boost freq", pulltec_HiBoostFreqArray, 10, 112000, true);
    expectTable ("pul hi cut freq", pulltec_HiCutFreqArray, 3, 35000, true);
    expectTable ("out level", outputLvlArray, 159, 2633, true);
    expectTable ("eq1", eq1_HzArray, 256, 47952, true);
    expectTable ("eq2", eq2_HzArray, 256, 197631, true);
    expectTable ("eq3", eq3_HzArray, 256, 1057028, true);
    // Eq4 only has to be non-decreasing, because its last two entries are both 23064. That value
    // is also what LegacyValues gives for id 42 at 1.0.
    expectTable ("eq4", eq4_HzArray, 256, 2094727, false);
    EXPECT_EQ (eq4_HzArray[254], 23064);
    EXPECT_EQ (eq4_HzArray[255], 23064);
}

TEST (StepTables, EndsAndNotableEntries)
{
    using namespace ParamData;
    EXPECT_EQ (eq1_HzArray.front(), 22);
    EXPECT_EQ (eq1_HzArray.back(), 475);
    EXPECT_EQ (eq2_HzArray.front(), 90);
    EXPECT_EQ (eq2_HzArray.back(), 2000);
    EXPECT_EQ (eq3_HzArray.front(), 460);
    EXPECT_EQ (eq3_HzArray.back(), 10584);
    EXPECT_EQ (eq4_HzArray.front(), 960);
    // The output level table skips -11: index 47 holds -12 and index 48 holds -10.
    EXPECT_EQ (std::count (outputLvlArray.begin(), outputLvlArray.end(), -11), 0);
    EXPECT_EQ (outputLvlArray[47], -12);
    EXPECT_EQ (outputLvlArray[48], -10);
    // The gain entries read as tenths of the translated value. Entry 25 is -100 and entry 26 is
    // -99, matching the legacy results -10 and -9.9 for step (25) and step (26); entry 226 is 102,
    // matching 10.2.
    EXPECT_EQ (eq_GainArray[25], -100);
    EXPECT_EQ (eq_GainArray[26], -99);
    EXPECT_EQ (eq_GainArray[226], 102);
}

// Names are indexed by automatable id, from 0 up to 85.
TEST (Schema, NamesOfAutomatableIds)
{
    EXPECT_STREQ (ParamData::paramName[0], "EQ MODE");
    EXPECT_STREQ (ParamData::paramName[4], "OUT LEVEL R");
    EXPECT_STREQ (ParamData::paramName[57], "PUL L hi boost bandwidth");
    EXPECT_STREQ (ParamData::paramName[69], "EQ1 lock");
    EXPECT_STREQ (ParamData::paramName[84], "EQ4 R shelf enable");
    EXPECT_STREQ (ParamData::paramName[85], "SNAPSHOT");
}

TEST (Schema, DefaultsOfIdsOneToSixtySix)
{
    const std::vector<std::pair<int, float>> cases { { 0, 0.0f }, { 1, 1.0f }, { 3, 0.0f }, { 7, 10.0f }, { 13, 38000.0f },
                                                     { 17, 132.0f }, { 21, 1.6f }, { 25, 537.0f }, { 33, 2000.0f },
                                                     { 42, 7000.0f }, { 53, 20.0f }, { 59, 3000.0f }, { 64, 20000.0f },
                                                     { 66, 1.0f }, { 67, 0.0f }, { 85, 0.0f }, { -1, 0.0f } };

    // Ids that are out of range or past 66 (here 67, 85 and -1) default to 0.
    for (auto [id, value] : cases)
        EXPECT_EQ (getDefaultParamValue (id), value) << "id " << id;
}

TEST (Schema, ChannelPairsAreAdjacentControls)
{
    // Every right channel id is its left id plus one. Both ids of a pair either have a section or
    // both give -1.
    for (std::size_t k = 0; k < leftChannelParamIds.size(); ++k)
    {
        EXPECT_EQ (rightChannelParamIds[k], leftChannelParamIds[k] + 1);
        EXPECT_EQ (getParamHandleId (rightChannelParamIds[k]) == -1, getParamHandleId (leftChannelParamIds[k]) == -1);
    }

    // Ids that must belong to neither channel list.
    for (int id : { 0, 69, 74, 77, 80, 85 })
    {
        EXPECT_EQ (std::count (leftChannelParamIds.begin(), leftChannelParamIds.end(), id), 0);
        EXPECT_EQ (std::count (rightChannelParamIds.begin(), rightChannelParamIds.end(), id), 0);
    }
}

TEST (Schema, SectionOfEachId)
{
    using namespace ParamData;
    // Some ids map to a mask spanning several sections, such as 47 to 0x3c0; ids 69 and 80 give
    // -1.
    const std::vector<std::pair<int, int>> cases { { 4, noFilter }, { 5, hpfL }, { 6, hpfR }, { 66, hpfR }, { 68, hpfR },
                                                   { 13, lpfL }, { 22, eq1R }, { 72, eq1L }, { 76, eq2R }, { 79, eq3R },
                                                   { 84, eq4R }, { 47, 0x3c0 }, { 48, 0xf0000 }, { 54, 0x30000 },
                                                   { 57, hiBoostL }, { 64, hiCutR }, { 69, -1 }, { 80, -1 }, { 85, noFilter } };

    for (auto [id, section] : cases)
        EXPECT_EQ (getParamHandleId (id), section) << "id " << id;
}

TEST (Schema, BypassOfASection)
{
    // A single section mask maps to its bypass id. Here 0x1 and 0x401 both give 5, while 0x400
    // gives 6. Masks for which no bypass id is expected, such as 0x3 or 0, give -1.
    const std::vector<std::pair<int, int>> cases { { 0x1, 5 }, { 0x401, 5 }, { 0x400, 6 }, { 0x802, 11 }, { 0x800, 12 },
                                                   { 0x1004, 15 }, { 0x1000, 16 }, { 0x2008, 23 }, { 0x4000, 32 },
                                                   { 0x8020, 39 }, { 0x8000, 40 }, { 0x3c0, 47 }, { 0xc0, 47 },
                                                   { 0xf03c0, 47 }, { 0x300c0, 47 }, { 0xf0000, 48 }, { 0x30000, 48 },
                                                   { 0x400000, 86 }, { 0x3, -1 }, { 0, -1 }, { 0x10040 | 0x1, -1 } };

    for (auto [section, bypass] : cases)
        EXPECT_EQ (ParamData::getBypassParamForFilter (section), bypass) << "section " << section;
}

TEST (NonAutomatableParameters, NamesEndWithAnEmptyEntry)
{
    // The name table holds 52 entries, one more than numNotAutomatableParams, because its last
    // entry is empty.
    EXPECT_EQ (ParamData::naParamName.size(), 52u);
    EXPECT_STREQ (ParamData::naParamName[0], "IS CONNECTED");
    EXPECT_STREQ (ParamData::naParamName[13], "MOUSE OVER PARAM");
    EXPECT_STREQ (ParamData::naParamName[36], "PopupMenuOpened");
    EXPECT_STREQ (ParamData::naParamName[50], "CALVERIN EDITION");
    EXPECT_STREQ (ParamData::naParamName[51], "");
    EXPECT_EQ ((int) ParamData::numNotAutomatableParams, 51);
}

// makeDefault returns a juce::var whose type differs from one id to another: double, bool, int,
// array or string.
TEST (NonAutomatableParameters, DefaultsHaveTheirTypes)
{
    using namespace ParamData;
    using NonAutomatableParams::makeDefault;

    EXPECT_TRUE (makeDefault (scaleFactor).isDouble());
    EXPECT_EQ ((double) makeDefault (scaleFactor), 1.25);
    EXPECT_TRUE (makeDefault (shouldBeConnected).isBool());
    EXPECT_TRUE ((bool) makeDefault (shouldBeConnected));
    EXPECT_TRUE ((bool) makeDefault (analyserOnOff));
    EXPECT_TRUE (makeDefault (analyserResolution).isInt());
    EXPECT_EQ ((int) makeDefault (analyserResolution), 10);
    EXPECT_EQ ((double) makeDefault (analyserSpeed), 0.75);
    EXPECT_EQ ((double) makeDefault (analyserZoom), -90.0);
    EXPECT_EQ ((int) makeDefault (analyserIoRouteId), 2);
    EXPECT_EQ ((int) makeDefault (mouseOverFilter), 0x400000);
    EXPECT_EQ ((int) makeDefault (mouseDragFilter), 0x400000);
    EXPECT_TRUE (makeDefault (channelFocus).isDouble());

    // Every meter id from inLvlPeakL to outLvlRmsPhR is checked, so this loop assumes they are
    // contiguous.
    for (int id = inLvlPeakL; id <= outLvlRmsPhR; ++id)
        EXPECT_EQ ((double) makeDefault (id), -120.0) << "id " << id;

    // The drag default is a one-element array holding -1.
    const auto drag = makeDefault (handleXyqDrag);
    ASSERT_TRUE (drag.isArray());
    ASSERT_EQ (drag.size(), 1);
    EXPECT_TRUE (drag[0].isInt());
    EXPECT_EQ ((int) drag[0], -1);

    const auto cursor = makeDefault (chartCursorXyCoord);
    ASSERT_EQ (cursor.size(), 2);
    EXPECT_TRUE (cursor[0].isInt() && cursor[1].isInt());

    const auto mouseOver = makeDefault (mouseOverParam).toString();
    EXPECT_EQ (mouseOver.length(), 87);
    // A "1" followed by 86 "0" characters.
    EXPECT_EQ (mouseOver, "1" + juce::String::repeatedString ("0", 86));
}

TEST (NonAutomatableParameters, NineteenAreRestoredWithTheState)
{
    int restored = 0;

    // Counts every non-automatable id flagged as restored with the state.
    for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
        restored += NonAutomatableParams::isRestoredWithState (id) ? 1 : 0;

    EXPECT_EQ (restored, 19);
    EXPECT_TRUE (NonAutomatableParams::isRestoredWithState (ParamData::connectedDevSn));
    EXPECT_FALSE (NonAutomatableParams::isRestoredWithState (ParamData::isConnected));
    EXPECT_FALSE (NonAutomatableParams::isRestoredWithState (ParamData::filterAuditionLeft));
}
