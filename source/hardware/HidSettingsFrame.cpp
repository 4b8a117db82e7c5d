/*
 * Builds the layout of a settings report once, on first use, and answers two lookups from it. The
 * left channel's fields, byte 1 and the output levels are listed by hand, and the right channel's
 * fields are derived from the left ones. The table indexes each field both by parameter id and in
 * reading order. fieldForParam uses the first index and readOrder returns the second.
 */
#include "HidSettingsFrame.h"

#include <algorithm>

namespace
{
// One hand-written field: buildTable turns it into an HidFrameField, and for channelBlock it also
// derives the matching right-channel field.
struct LeftField
{
    int leftId;
    int byte;
    juce::uint8 mask;
};

// The left channel block; each right field is one id up and 28 bytes on.
constexpr LeftField channelBlock[] = {
    { ParamIds::engageL, 3, 0x10 },
    { ParamIds::hpfResonantEnableL, 3, 0x08 },
    { ParamIds::hpfSlopeL, 3, 0x04 },
    { ParamIds::eq1ShelfEnableL, 3, 0x02 },
    { ParamIds::eq4ShelfEnableL, 3, 0x01 },
    { ParamIds::eq1AutoQL, 4, 0x08 },
    { ParamIds::eq2AutoQL, 4, 0x04 },
    { ParamIds::eq3AutoQL, 4, 0x02 },
    { ParamIds::eq4AutoQL, 4, 0x01 },
    { ParamIds::hpfBypassL, 5, 0x40 },
    { ParamIds::lpfBypassL, 5, 0x20 },
    { ParamIds::eq1BypassL, 5, 0x10 },
    { ParamIds::eq2BypassL, 5, 0x08 },
    { ParamIds::eq3BypassL, 5, 0x04 },
    { ParamIds::eq4BypassL, 5, 0x02 },
    { ParamIds::pulBypassL, 5, 0x01 },
    { ParamIds::hpfFrequencyL, 7, 0xff },
    { ParamIds::hpfResonanceL, 8, 0xff },
    { ParamIds::lpfFrequencyL, 9, 0xff },
    { ParamIds::eq1FrequencyL, 10, 0xff },
    { ParamIds::eq1GainL, 11, 0xff },
    { ParamIds::eq1BandwidthL, 12, 0xff },
    { ParamIds::eq2FrequencyL, 13, 0xff },
    { ParamIds::eq2GainL, 14, 0xff },
    { ParamIds::eq2BandwidthL, 15, 0xff },
    { ParamIds::eq3FrequencyL, 16, 0xff },
    { ParamIds::eq3GainL, 17, 0xff },
    { ParamIds::eq3BandwidthL, 18, 0xff },
    { ParamIds::eq4FrequencyL, 19, 0xff },
    { ParamIds::eq4GainL, 20, 0xff },
    { ParamIds::eq4BandwidthL, 21, 0xff },
    { ParamIds::pulLoBoostL, 22, 0xff },
    { ParamIds::pulLoCutL, 23, 0xff },
    { ParamIds::pulLoFrequencyL, 24, 0xff },
    { ParamIds::pulHiBoostL, 25, 0xff },
    { ParamIds::pulHiBoostBandwidthL, 26, 0xff },
    { ParamIds::pulHiBoostFrequencyL, 27, 0xff },
    { ParamIds::pulHiCutL, 28, 0xff },
    { ParamIds::pulHiCutFrequencyL, 29, 0xff },
};

// Byte 1 in reading order, then the output levels.
constexpr LeftField byteOne[] = { { ParamIds::eq1Lock, 1, 0x80 }, { ParamIds::eq2Lock, 1, 0x40 }, { ParamIds::eq3Lock, 1, 0x20 },
                                  { ParamIds::eq4Lock, 1, 0x10 }, { ParamIds::eqMode, 1, 0x03 } };
// Kept out of channelBlock because these are not shifted to a right channel: each side already has
// its own id and byte.
constexpr LeftField outputLevels[] = { { ParamIds::outLevelL, 59, 0xff }, { ParamIds::outLevelR, 60, 0xff } };

struct FieldTable
{
    std::array<HidFrameField, (size_t) HidSettingsFrame::numReportedParams> byId {};
    std::array<HidSettingsFrame::ReadStep, (size_t) HidSettingsFrame::numReadSteps> readOrder {};
};

FieldTable buildTable()
{
    FieldTable table;
    // The next readOrder slot. Each add fills one slot, so the adds must total exactly
    // numReadSteps, which the jassert below checks.
    size_t next = 0;

    auto add = [&] (int id, HidFrameField field)
    {
        // The "SELECTED CHANNEL" step has id -1, so it goes only into readOrder and never into
        // byId.
        if (id >= 0)
            table.byId[(size_t) id] = field;

        table.readOrder[next++] = { id, field };
    };

    for (const auto& f : byteOne)
        add (f.leftId, { f.byte, f.mask });

    add (-1, HidSettingsFrame::selectedChannel);

    // Each block by byte, bit fields from the highest bit down.
    std::array<LeftField, std::size (channelBlock)> sorted {};
    std::copy (std::begin (channelBlock), std::end (channelBlock), sorted.begin());
    // Sorts by byte, then by mask descending, so bit fields read from the highest bit down. Byte
    // 3, for example, reads 0x10, 0x08, 0x04, 0x02, 0x01.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const LeftField& a, const LeftField& b)
                      { return a.byte != b.byte ? a.byte < b.byte : a.mask > b.mask; });

    // For channel 1 each byte moves on by rightChannelOffset. For example, eq1GainL at byte 11
    // becomes byte 39, under the id ParamIds::onChannel returns.
    for (int channel = 0; channel < 2; ++channel)
        for (const auto& f : sorted)
            add (ParamIds::onChannel (f.leftId, channel), { f.byte + channel * HidSettingsFrame::rightChannelOffset, f.mask });

    for (const auto& f : outputLevels)
        add (f.leftId, { f.byte, f.mask });

    // Checked only in debug builds: every read step must have been added exactly once.
    jassert (next == table.readOrder.size());
    return table;
}

const FieldTable& fieldTable()
{
    // A function-local static is initialised only once, even if threads reach it together, so the
    // table is built a single time and shared by every later call.
    static const FieldTable table = buildTable();
    return table;
}
} // namespace

HidFrameField HidSettingsFrame::fieldForParam (int id) noexcept
{
    // A negative or too-large id, or any id that was never added, gives a default field with byte
    // -1, whose isValid() is false.
    if (id < 0 || id >= (int) fieldTable().byId.size())
        return {};

    return fieldTable().byId[(size_t) id];
}

const std::array<HidSettingsFrame::ReadStep, (size_t) HidSettingsFrame::numReadSteps>& HidSettingsFrame::readOrder() noexcept
{
    return fieldTable().readOrder;
}
