#include "HidSettingsFrame.h"

#include <algorithm>

namespace
{
struct LeftField
{
    int leftId;
    int byte;
    juce::uint8 mask;
};

// The left channel block; each right field is one id up and 28 bytes on.
constexpr LeftField channelBlock[] = {
    { 1, 3, 0x10 },   // ENGAGE
    { 67, 3, 0x08 },  // HPF resonant enable
    { 65, 3, 0x04 },  // HPF slope
    { 72, 3, 0x02 },  // EQ1 shelf enable
    { 83, 3, 0x01 },  // EQ4 shelf enable
    { 70, 4, 0x08 },  // EQ1 autoQ
    { 75, 4, 0x04 },  // EQ2 autoQ
    { 78, 4, 0x02 },  // EQ3 autoQ
    { 81, 4, 0x01 },  // EQ4 autoQ
    { 5, 5, 0x40 },   // HPF bypass
    { 11, 5, 0x20 },  // LPF bypass
    { 15, 5, 0x10 },  // EQ1 bypass
    { 23, 5, 0x08 },  // EQ2 bypass
    { 31, 5, 0x04 },  // EQ3 bypass
    { 39, 5, 0x02 },  // EQ4 bypass
    { 47, 5, 0x01 },  // PUL bypass
    { 7, 7, 0xff },   // HPF frequency
    { 9, 8, 0xff },   // HPF resonance
    { 13, 9, 0xff },  // LPF frequency
    { 17, 10, 0xff }, // EQ1 frequency
    { 19, 11, 0xff }, // EQ1 gain
    { 21, 12, 0xff }, // EQ1 bandwidth
    { 25, 13, 0xff }, // EQ2 frequency
    { 27, 14, 0xff }, // EQ2 gain
    { 29, 15, 0xff }, // EQ2 bandwidth
    { 33, 16, 0xff }, // EQ3 frequency
    { 35, 17, 0xff }, // EQ3 gain
    { 37, 18, 0xff }, // EQ3 bandwidth
    { 41, 19, 0xff }, // EQ4 frequency
    { 43, 20, 0xff }, // EQ4 gain
    { 45, 21, 0xff }, // EQ4 bandwidth
    { 49, 22, 0xff }, // PUL lo boost
    { 51, 23, 0xff }, // PUL lo cut
    { 53, 24, 0xff }, // PUL lo frequency
    { 55, 25, 0xff }, // PUL hi boost
    { 57, 26, 0xff }, // PUL hi boost bandwidth
    { 59, 27, 0xff }, // PUL hi boost frequency
    { 61, 28, 0xff }, // PUL hi cut
    { 63, 29, 0xff }, // PUL hi cut frequency
};

// Byte 1 in reading order, then the output levels.
constexpr LeftField byteOne[] = { { 69, 1, 0x80 }, { 74, 1, 0x40 }, { 77, 1, 0x20 }, { 80, 1, 0x10 }, { 0, 1, 0x03 } };
constexpr LeftField outputLevels[] = { { 3, 59, 0xff }, { 4, 60, 0xff } };

struct FieldTable
{
    std::array<HidFrameField, 85> byId {};
    std::array<HidSettingsFrame::ReadStep, 86> readOrder {};
};

FieldTable buildTable()
{
    FieldTable table;
    size_t next = 0;

    auto add = [&] (int id, HidFrameField field)
    {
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
    std::stable_sort (sorted.begin(), sorted.end(), [] (const LeftField& a, const LeftField& b)
                      { return a.byte != b.byte ? a.byte < b.byte : a.mask > b.mask; });

    for (int channel = 0; channel < 2; ++channel)
        for (const auto& f : sorted)
            add (f.leftId + channel, { f.byte + channel * HidSettingsFrame::rightChannelOffset, f.mask });

    for (const auto& f : outputLevels)
        add (f.leftId, { f.byte, f.mask });

    jassert (next == table.readOrder.size());
    return table;
}

const FieldTable& fieldTable()
{
    static const FieldTable table = buildTable();
    return table;
}
} // namespace

HidFrameField HidSettingsFrame::fieldForParam (int id) noexcept
{
    if (id < 0 || id >= (int) fieldTable().byId.size())
        return {};

    return fieldTable().byId[(size_t) id];
}

const std::array<HidSettingsFrame::ReadStep, 86>& HidSettingsFrame::readOrder() noexcept
{
    return fieldTable().readOrder;
}
