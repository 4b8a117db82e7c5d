/*
 * Reads three hidraw formats without touching a device: a HID report descriptor, a udev HID_ID
 * string, and an output report framed for write. parseReportSizes walks the descriptor's items,
 * keeps the global state on a push/pop stack, and sums the field bits of each report id. It then
 * turns the largest sums into byte sizes. parseHidId reads its three colon-separated fields with
 * hexField.
 */
#include "HidRawFormat.h"

#include <map>
#include <vector>

namespace
{
// The global items that size the next main item; Push and Pop save and restore them as a unit.
struct GlobalState
{
    juce::uint32 reportSize = 0;
    juce::uint32 reportCount = 0;
    juce::uint32 reportId = 0;
};

// Total field bits per report id, summed over every Input and Output item.
struct ReportBits
{
    juce::uint64 input = 0;
    juce::uint64 output = 0;
};

// Large enough for any real report, small enough that the sums cannot overflow.
constexpr juce::uint64 bitLimit = (juce::uint64) 1 << 40;

int bytesFor (juce::uint64 bits, bool numbered)
{
    if (bits == 0)
        return 0;

    // Rounds up to whole bytes and adds the id byte when numbered: for example, 12 bits numbered
    // gives 2 + 1 = 3.
    const auto bytes = (bits + 7) / 8 + (numbered ? 1 : 0);
    return (int) juce::jmin (bytes, (juce::uint64) std::numeric_limits<int>::max());
}

// Reads hex digits until ':' or the end and leaves p on that stopper, so "0003:" gives 3 with p on
// ':'. Fails on a non-hex character, a ninth digit or no digits.
std::optional<juce::uint32> hexField (const char*& p)
{
    juce::uint32 value = 0;
    int digits = 0;

    for (; *p != 0 && *p != ':'; ++p, ++digits)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);

        // Stopping at eight digits keeps the shifted value within 32 bits.
        if (digit < 0 || digits >= 8)
            return std::nullopt;

        value = (value << 4) | (juce::uint32) digit;
    }

    if (digits == 0)
        return std::nullopt;

    return value;
}
} // namespace

std::optional<HidRawFormat::ReportSizes> HidRawFormat::parseReportSizes (const juce::uint8* descriptor, size_t size)
{
    GlobalState global;
    std::vector<GlobalState> stack;
    std::map<juce::uint32, ReportBits> reports;
    bool numbered = false;
    size_t pos = 0;

    while (pos < size)
    {
        const auto prefix = descriptor[pos];

        if (prefix == 0xfe) // long item: size, tag, data; it declares no report fields
        {
            if (pos + 2 >= size)
                return std::nullopt;

            const size_t dataSize = descriptor[pos + 1];

            if (pos + 3 + dataSize > size)
                return std::nullopt;

            pos += 3 + dataSize;
            continue;
        }

        // The low two bits code the data size, and code 3 means four bytes.
        static constexpr size_t dataSizes[] = { 0, 1, 2, 4 };
        const auto dataSize = dataSizes[prefix & 0x03];
        const auto type = (prefix >> 2) & 0x03;
        const auto tag = prefix >> 4;

        if (pos + 1 + dataSize > size)
            return std::nullopt;

        juce::uint32 data = 0;

        // Item data is little-endian.
        for (size_t i = 0; i < dataSize; ++i)
            data |= (juce::uint32) descriptor[pos + 1 + i] << (8 * i);

        pos += 1 + dataSize;

        if (type == 0) // main
        {
            // size × count is clamped, so the sum below stays at or under bitLimit. Feature,
            // Collection and other main items add nothing.
            const auto bits = juce::jmin ((juce::uint64) global.reportSize * global.reportCount, bitLimit);

            if (tag == 0x8)
                reports[global.reportId].input = juce::jmin (reports[global.reportId].input + bits, bitLimit);
            else if (tag == 0x9)
                reports[global.reportId].output = juce::jmin (reports[global.reportId].output + bits, bitLimit);
        }
        else if (type == 1) // global
        {
            switch (tag)
            {
                case 0x7: global.reportSize = data; break;
                // A single Report ID item marks every report as numbered.
                case 0x8: global.reportId = data; numbered = true; break;
                case 0x9: global.reportCount = data; break;
                case 0xa: stack.push_back (global); break;
                case 0xb:
                    if (stack.empty())
                        return std::nullopt;

                    global = stack.back();
                    stack.pop_back();
                    break;
                default: break;
            }
        }
    }

    ReportSizes sizes;

    // Takes the largest report of each kind; a kind with no bits stays 0.
    for (const auto& [id, bits] : reports)
    {
        juce::ignoreUnused (id);
        sizes.maxInputReportSize = juce::jmax (sizes.maxInputReportSize, bytesFor (bits.input, numbered));
        sizes.maxOutputReportSize = juce::jmax (sizes.maxOutputReportSize, bytesFor (bits.output, numbered));
    }

    return sizes;
}

std::optional<HidRawFormat::HidId> HidRawFormat::parseHidId (const char* text)
{
    if (text == nullptr)
        return std::nullopt;

    HidId id;
    const char* p = text;
    const auto bus = hexField (p);

    // The post-increment consumes the colon.
    if (! bus || *p++ != ':')
        return std::nullopt;

    const auto vendor = hexField (p);

    if (! vendor || *p++ != ':')
        return std::nullopt;

    const auto product = hexField (p);

    // The product field must end the string.
    if (! product || *p != 0)
        return std::nullopt;

    id.bus = *bus;
    id.vendorId = *vendor;
    id.productId = *product;
    return id;
}

int HidRawFormat::frameOutputReport (int reportId, const juce::uint8* report, int length,
                                     juce::uint8* out, int outCapacity)
{
    // The frame needs one byte more than the report: length 8 needs a capacity of 9 and returns 9.
    if (length < 0 || length + 1 > outCapacity)
        return 0;

    out[0] = (juce::uint8) reportId;

    if (length > 0)
        std::memcpy (out + 1, report, (size_t) length);

    return length + 1;
}
