/*
 * Proves at build time that the id numbering, the name table and the left/right pair tables agree,
 * and holds the one runtime lookup from section bits to a bypass switch. The static_asserts
 * compare names character by character, check that each pair's names differ only by one L turned
 * into R, and check ParamIds::channelOf and leftOf against the pair tables for every id, so
 * renumbering an id or reordering a table stops the build.
 */
#include "ParamData.h"

namespace ParamData
{
namespace
{
// A constexpr string equality: the loop stops at the first difference or at the end of a, and the
// final test holds only when both strings end together; "EQ1" against "EQ1 lock" stops at the
// space and gives false.
constexpr bool sameText (const char* a, const char* b) noexcept
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }

    return *a == *b;
}

// Every named id is the one its host-visible name says.
static_assert (sameText (paramName[ParamIds::eqMode], "EQ MODE"));
// One check per id, so swapping two entries of paramName or two ParamIds values stops the build at
// the first id that moved.
static_assert (sameText (paramName[ParamIds::engageL], "ENGAGE L"));
static_assert (sameText (paramName[ParamIds::engageR], "ENGAGE R"));
static_assert (sameText (paramName[ParamIds::outLevelL], "OUT LEVEL L"));
static_assert (sameText (paramName[ParamIds::outLevelR], "OUT LEVEL R"));
static_assert (sameText (paramName[ParamIds::hpfBypassL], "HPF L bypass"));
static_assert (sameText (paramName[ParamIds::hpfBypassR], "HPF R bypass"));
static_assert (sameText (paramName[ParamIds::hpfFrequencyL], "HPF L frequency"));
static_assert (sameText (paramName[ParamIds::hpfFrequencyR], "HPF R frequency"));
static_assert (sameText (paramName[ParamIds::hpfResonanceL], "HPF L resonance"));
static_assert (sameText (paramName[ParamIds::hpfResonanceR], "HPF R resonance"));
static_assert (sameText (paramName[ParamIds::lpfBypassL], "LPF L bypass"));
static_assert (sameText (paramName[ParamIds::lpfBypassR], "LPF R bypass"));
static_assert (sameText (paramName[ParamIds::lpfFrequencyL], "LPF L frequency"));
static_assert (sameText (paramName[ParamIds::lpfFrequencyR], "LPF R frequency"));
static_assert (sameText (paramName[ParamIds::eq1BypassL], "EQ1 L bypass"));
static_assert (sameText (paramName[ParamIds::eq1BypassR], "EQ1 R bypass"));
static_assert (sameText (paramName[ParamIds::eq1FrequencyL], "EQ1 L frequency"));
static_assert (sameText (paramName[ParamIds::eq1FrequencyR], "EQ1 R frequency"));
static_assert (sameText (paramName[ParamIds::eq1GainL], "EQ1 L gain"));
static_assert (sameText (paramName[ParamIds::eq1GainR], "EQ1 R gain"));
static_assert (sameText (paramName[ParamIds::eq1BandwidthL], "EQ1 L bandwidth"));
static_assert (sameText (paramName[ParamIds::eq1BandwidthR], "EQ1 R bandwidth"));
static_assert (sameText (paramName[ParamIds::eq2BypassL], "EQ2 L bypass"));
static_assert (sameText (paramName[ParamIds::eq2BypassR], "EQ2 R bypass"));
static_assert (sameText (paramName[ParamIds::eq2FrequencyL], "EQ2 L frequency"));
static_assert (sameText (paramName[ParamIds::eq2FrequencyR], "EQ2 R frequency"));
static_assert (sameText (paramName[ParamIds::eq2GainL], "EQ2 L gain"));
static_assert (sameText (paramName[ParamIds::eq2GainR], "EQ2 R gain"));
static_assert (sameText (paramName[ParamIds::eq2BandwidthL], "EQ2 L bandwidth"));
static_assert (sameText (paramName[ParamIds::eq2BandwidthR], "EQ2 R bandwidth"));
static_assert (sameText (paramName[ParamIds::eq3BypassL], "EQ3 L bypass"));
static_assert (sameText (paramName[ParamIds::eq3BypassR], "EQ3 R bypass"));
static_assert (sameText (paramName[ParamIds::eq3FrequencyL], "EQ3 L frequency"));
static_assert (sameText (paramName[ParamIds::eq3FrequencyR], "EQ3 R frequency"));
static_assert (sameText (paramName[ParamIds::eq3GainL], "EQ3 L gain"));
static_assert (sameText (paramName[ParamIds::eq3GainR], "EQ3 R gain"));
static_assert (sameText (paramName[ParamIds::eq3BandwidthL], "EQ3 L bandwidth"));
static_assert (sameText (paramName[ParamIds::eq3BandwidthR], "EQ3 R bandwidth"));
static_assert (sameText (paramName[ParamIds::eq4BypassL], "EQ4 L bypass"));
static_assert (sameText (paramName[ParamIds::eq4BypassR], "EQ4 R bypass"));
static_assert (sameText (paramName[ParamIds::eq4FrequencyL], "EQ4 L frequency"));
static_assert (sameText (paramName[ParamIds::eq4FrequencyR], "EQ4 R frequency"));
static_assert (sameText (paramName[ParamIds::eq4GainL], "EQ4 L gain"));
static_assert (sameText (paramName[ParamIds::eq4GainR], "EQ4 R gain"));
static_assert (sameText (paramName[ParamIds::eq4BandwidthL], "EQ4 L bandwidth"));
static_assert (sameText (paramName[ParamIds::eq4BandwidthR], "EQ4 R bandwidth"));
static_assert (sameText (paramName[ParamIds::pulBypassL], "PUL L bypass"));
static_assert (sameText (paramName[ParamIds::pulBypassR], "PUL R bypass"));
static_assert (sameText (paramName[ParamIds::pulLoBoostL], "PUL L lo boost"));
static_assert (sameText (paramName[ParamIds::pulLoBoostR], "PUL R lo boost"));
static_assert (sameText (paramName[ParamIds::pulLoCutL], "PUL L lo cut"));
static_assert (sameText (paramName[ParamIds::pulLoCutR], "PUL R lo cut"));
static_assert (sameText (paramName[ParamIds::pulLoFrequencyL], "PUL L lo frequency"));
static_assert (sameText (paramName[ParamIds::pulLoFrequencyR], "PUL R lo frequency"));
static_assert (sameText (paramName[ParamIds::pulHiBoostL], "PUL L hi boost"));
static_assert (sameText (paramName[ParamIds::pulHiBoostR], "PUL R hi boost"));
static_assert (sameText (paramName[ParamIds::pulHiBoostBandwidthL], "PUL L hi boost bandwidth"));
static_assert (sameText (paramName[ParamIds::pulHiBoostBandwidthR], "PUL R hi boost bandwidth"));
static_assert (sameText (paramName[ParamIds::pulHiBoostFrequencyL], "PUL L hi boost frequency"));
static_assert (sameText (paramName[ParamIds::pulHiBoostFrequencyR], "PUL R hi boost frequency"));
static_assert (sameText (paramName[ParamIds::pulHiCutL], "PUL L hi cut"));
static_assert (sameText (paramName[ParamIds::pulHiCutR], "PUL R hi cut"));
static_assert (sameText (paramName[ParamIds::pulHiCutFrequencyL], "PUL L hi cut frequency"));
static_assert (sameText (paramName[ParamIds::pulHiCutFrequencyR], "PUL R hi cut frequency"));
static_assert (sameText (paramName[ParamIds::hpfSlopeL], "HPF L slope"));
static_assert (sameText (paramName[ParamIds::hpfSlopeR], "HPF R slope"));
static_assert (sameText (paramName[ParamIds::hpfResonantEnableL], "HPF L resonant enable"));
static_assert (sameText (paramName[ParamIds::hpfResonantEnableR], "HPF R resonant enable"));
static_assert (sameText (paramName[ParamIds::eq1Lock], "EQ1 lock"));
static_assert (sameText (paramName[ParamIds::eq1AutoQL], "EQ1 L autoQ"));
static_assert (sameText (paramName[ParamIds::eq1AutoQR], "EQ1 R autoQ"));
static_assert (sameText (paramName[ParamIds::eq1ShelfEnableL], "EQ1 L shelf enable"));
static_assert (sameText (paramName[ParamIds::eq1ShelfEnableR], "EQ1 R shelf enable"));
static_assert (sameText (paramName[ParamIds::eq2Lock], "EQ2 lock"));
static_assert (sameText (paramName[ParamIds::eq2AutoQL], "EQ2 L autoQ"));
static_assert (sameText (paramName[ParamIds::eq2AutoQR], "EQ2 R autoQ"));
static_assert (sameText (paramName[ParamIds::eq3Lock], "EQ3 lock"));
static_assert (sameText (paramName[ParamIds::eq3AutoQL], "EQ3 L autoQ"));
static_assert (sameText (paramName[ParamIds::eq3AutoQR], "EQ3 R autoQ"));
static_assert (sameText (paramName[ParamIds::eq4Lock], "EQ4 lock"));
static_assert (sameText (paramName[ParamIds::eq4AutoQL], "EQ4 L autoQ"));
static_assert (sameText (paramName[ParamIds::eq4AutoQR], "EQ4 R autoQ"));
static_assert (sameText (paramName[ParamIds::eq4ShelfEnableL], "EQ4 L shelf enable"));
static_assert (sameText (paramName[ParamIds::eq4ShelfEnableR], "EQ4 R shelf enable"));
static_assert (sameText (paramName[ParamIds::snapshot], "SNAPSHOT"));

/** True when two names differ only in one place, where the first has L and the second R. */
constexpr bool namesOnePair (const char* left, const char* right) noexcept
{
    // Counts the places where the left name has 'L' and the right one has 'R'.
    int differences = 0;

    // Any other mismatch returns false at once, and so does a second L/R place: "EQ1 L gain"
    // against "EQ1 R gain" has one L/R place and passes, while "EQ1 L gain" against "EQ2 R gain"
    // fails on '1' against '2'.
    for (; *left != 0 && *right != 0; ++left, ++right)
        if (*left != *right && (*left != 'L' || *right != 'R' || ++differences > 1))
            return false;

    // Both names must end together and differ in exactly one place; two identical names have no
    // difference and fail.
    return *left == *right && differences == 1;
}

constexpr bool channelPairsNameOneControl() noexcept
{
    // rightChannelParamIds comes from ParamIds::onChannel, so this also proves onChannel lands on
    // the id whose name is the right-hand twin.
    for (std::size_t k = 0; k < leftChannelParamIds.size(); ++k)
        if (! namesOnePair (paramName[(std::size_t) leftChannelParamIds[k]], paramName[(std::size_t) rightChannelParamIds[k]]))
            return false;

    return true;
}

static_assert (channelPairsNameOneControl());

/** True when every id's channel and left id agree with the pair tables, and ids outside them have no channel. */
constexpr bool channelsFollowThePairs() noexcept
{
    // eqMode, the locks and SNAPSHOT are in neither table, so channelOf must return -1 for each of
    // them.
    for (int id = 0; id < numAutomatableParams; ++id)
    {
        // An id found in neither table keeps channel -1 and its own id as left, and channelOf and
        // leftOf must report exactly that.
        int channel = -1, left = id;

        // Every pair is scanned, so an id listed twice would end with the values of the last pair
        // holding it.
        for (std::size_t k = 0; k < leftChannelParamIds.size(); ++k)
        {
            if (leftChannelParamIds[k] == id)
            {
                channel = 0;
            }
            else if (rightChannelParamIds[k] == id)
            {
                channel = 1;
                left = leftChannelParamIds[k];
            }
        }

        // Example: engageR is entry 0 of the right table, so channelOf must give 1 and leftOf must
        // give engageL.
        if (ParamIds::channelOf (id) != channel || ParamIds::leftOf (id) != left)
            return false;
    }

    return true;
}

static_assert (channelsFollowThePairs());
} // namespace

int getBypassParamForFilter (int filterHandleId) noexcept
{
    switch (filterHandleId)
    {
        // A section of one channel maps to that channel's bypass; the same section on both
        // channels maps to the left bypass.
        case hpfL: case hpfL | hpfR: return ParamIds::hpfBypassL;
        case hpfR: return ParamIds::hpfBypassR;
        case lpfL: case lpfL | lpfR: return ParamIds::lpfBypassL;
        case lpfR: return ParamIds::lpfBypassR;
        case eq1L: case eq1L | eq1R: return ParamIds::eq1BypassL;
        case eq1R: return ParamIds::eq1BypassR;
        case eq2L: case eq2L | eq2R: return ParamIds::eq2BypassL;
        case eq2R: return ParamIds::eq2BypassR;
        case eq3L: case eq3L | eq3R: return ParamIds::eq3BypassL;
        case eq3R: return ParamIds::eq3BypassR;
        case eq4L: case eq4L | eq4R: return ParamIds::eq4BypassL;
        case eq4R: return ParamIds::eq4BypassR;

        // the passive section has one bypass per channel for all four of its parts
        case loBoostL: case loCutL: case loBoostL | loCutL: case hiBoostL: case hiCutL:
        // The passive section's four parts share one bypass per channel, so each part, the low
        // pair and all four together map to pulBypassL; these are the combinations
        // paramHandleIdArray gives its ids, such as loBoostL | loCutL for PUL L lo frequency.
        case loBoostL | loCutL | hiBoostL | hiCutL:
        // Stereo combinations of the passive parts also map to the left bypass, as the other
        // sections' stereo pairs do.
        case loBoostL | loBoostR: case loCutL | loCutR: case loBoostL | loCutL | loBoostR | loCutR:
        case hiBoostL | hiBoostR: case hiCutL | hiCutR:
        case loBoostL | loCutL | hiBoostL | hiCutL | loBoostR | loCutR | hiBoostR | hiCutR:
            return ParamIds::pulBypassL;

        // The right-channel passive combinations, for example loBoostR | loCutR for PUL R lo
        // frequency, map to pulBypassR.
        case loBoostR: case loCutR: case loBoostR | loCutR: case hiBoostR: case hiCutR:
        case loBoostR | loCutR | hiBoostR | hiCutR:
            return ParamIds::pulBypassR;

        // numAutomatableParams, one past the last automatable id, tells "no section" apart from
        // the -1 of an unknown combination.
        case noFilter: return numAutomatableParams;
        // Every other bit mix, such as hpfL | lpfL or hpfL | lpfR, gives -1, as does a lock's -1
        // from paramHandleIdArray; callers must test for it before using the result as an id.
        default: return -1;
    }
}
} // namespace ParamData
