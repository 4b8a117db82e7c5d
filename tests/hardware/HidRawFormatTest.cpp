#include <hardware/linux/HidRawFormat.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

std::optional<HidRawFormat::ReportSizes> sizesOf (const Bytes& descriptor)
{
    return HidRawFormat::parseReportSizes (descriptor.data(), descriptor.size());
}

// A vendor-defined device with one 64-byte input and one 64-byte output report, no report ids.
const Bytes vendor64 = {
    0x06, 0x00, 0xff, // usage page (vendor 0xff00)
    0x09, 0x01,       // usage 1
    0xa1, 0x01,       // collection (application)
    0x15, 0x00,       //   logical minimum 0
    0x26, 0xff, 0x00, //   logical maximum 255
    0x75, 0x08,       //   report size 8
    0x95, 0x40,       //   report count 64
    0x09, 0x01,       //   usage 1
    0x81, 0x02,       //   input (data, variable, absolute)
    0x95, 0x40,       //   report count 64
    0x09, 0x01,       //   usage 1
    0x91, 0x02,       //   output (data, variable, absolute)
    0xc0              // end collection
};

TEST (HidRawDescriptor, GivesTheReportSizesOfAnUnnumberedDevice)
{
    const auto sizes = sizesOf (vendor64);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_EQ (sizes->maxInputReportSize, 64);
    EXPECT_EQ (sizes->maxOutputReportSize, 64);
}

TEST (HidRawDescriptor, CountsTheReportIdByteAndTakesTheLongestReport)
{
    const Bytes numbered = {
        0x06, 0x00, 0xff, 0x09, 0x01, 0xa1, 0x01,
        0x85, 0x01, 0x75, 0x08, 0x95, 0x10, 0x81, 0x02, // id 1: 16 input bytes
        0x85, 0x02, 0x95, 0x20, 0x81, 0x02,             // id 2: 32 input bytes
        0x75, 0x01, 0x95, 0x05, 0x81, 0x02,             //       + 5 bits
        0x75, 0x03, 0x95, 0x01, 0x81, 0x01,             //       + 3 bits of padding
        0x85, 0x03, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02, // id 3: 8 output bytes
        0xc0
    };
    const auto sizes = sizesOf (numbered);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_EQ (sizes->maxInputReportSize, 1 + 32 + 1);
    EXPECT_EQ (sizes->maxOutputReportSize, 1 + 8);
}

TEST (HidRawDescriptor, RestoresSizesOnPopAndSkipsLongItems)
{
    const Bytes descriptor = {
        0x75, 0x08, 0x95, 0x04, // size 8, count 4
        0xa4,                   // push
        0x95, 0x40, 0x91, 0x02, // output: 64 bytes
        0xb4,                   // pop: count 4 again
        0xfe, 0x02, 0x10, 0xaa, 0xbb, // long item with two data bytes
        0x81, 0x02              // input: 4 bytes
    };
    const auto sizes = sizesOf (descriptor);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_EQ (sizes->maxInputReportSize, 4);
    EXPECT_EQ (sizes->maxOutputReportSize, 64);
}

TEST (HidRawDescriptor, RejectsMalformedDescriptors)
{
    for (const auto& bad : { Bytes { 0x75 },                // item data cut off
                             Bytes { 0x27, 0xff, 0xff },    // four-byte item with two bytes
                             Bytes { 0xb4 },                // pop without push
                             Bytes { 0xfe, 0x05, 0x10, 0x00 } }) // long item cut off
    {
        SCOPED_TRACE ((int) bad.size());
        EXPECT_FALSE (sizesOf (bad).has_value());
    }

    const auto none = sizesOf ({});
    ASSERT_TRUE (none.has_value());
    EXPECT_EQ (none->maxInputReportSize, 0);
}

TEST (HidRawHidId, ParsesBusVendorAndProduct)
{
    const auto id = HidRawFormat::parseHidId ("0003:000004D8:0000F044");
    ASSERT_TRUE (id.has_value());
    EXPECT_EQ (id->bus, 3u);
    EXPECT_EQ (id->vendorId, 0x04d8u);
    EXPECT_EQ (id->productId, 0xf044u);

    const auto lower = HidRawFormat::parseHidId ("0005:000004d8:0000f044");
    ASSERT_TRUE (lower.has_value());
    EXPECT_EQ (lower->productId, 0xf044u);

    for (const char* bad : { "", "0003:000004D8", "0003:000004D8:", "0003:000004D8:0000F044:1",
                             "0003:0000x4D8:0000F044", "0003:1000004D8:0000F044", "::" })
        EXPECT_FALSE (HidRawFormat::parseHidId (bad).has_value()) << bad;

    EXPECT_FALSE (HidRawFormat::parseHidId (nullptr).has_value());
}

TEST (HidRawOutput, PutsTheReportNumberInFront)
{
    juce::uint8 report[64];

    for (int i = 0; i < 64; ++i)
        report[i] = (juce::uint8) (i + 1);

    juce::uint8 out[65] = {};
    ASSERT_EQ (HidRawFormat::frameOutputReport (0, report, 64, out, 65), 65);
    EXPECT_EQ (out[0], 0);
    EXPECT_EQ (out[1], 1);
    EXPECT_EQ (out[64], 64);

    EXPECT_EQ (HidRawFormat::frameOutputReport (0, report, 64, out, 64), 0) << "no room for the number";
    EXPECT_EQ (HidRawFormat::frameOutputReport (0, report, -1, out, 65), 0);
}
} // namespace
