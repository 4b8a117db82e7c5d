/*
 * Unit tests for the fixed-size HID report layouts: how a report's type comes from byte 0, how
 * settings-frame fields map each control id to a byte and bit mask, the order those fields are
 * read in, and how main-frame meter words, serial numbers and signed or masked bytes are decoded.
 * Each test works on a zeroed array of HidReport::size bytes, so the bits a field reads or writes
 * show up on their own.
 */
#include <hardware/HidMainFrame.h>
#include <hardware/HidSettingsFrame.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
using Report = std::array<juce::uint8, HidReport::size>;

TEST (HidReports, TakeTheirTypeFromTheLowFourBits)
{
    Report report {};
    // 0x21 has low nibble 1, which getType returns as settingsMemoryA; the high nibble 2 is
    // ignored.
    report[0] = 0x21;
    EXPECT_EQ (HidReport::getType (report.data()), HidReport::settingsMemoryA);

    // Writing the type back on its own clears the high nibble, so 0x21 becomes 0x01.
    HidReport::setType (report.data(), HidReport::getType (report.data()));
    EXPECT_EQ (report[0], 0x01) << "a reply's byte 0 is its type alone";

    // Memory index 0 gives type 1 and index 1 gives type 2, one above the index.
    EXPECT_EQ (HidReport::settingsTypeForMemory (0), 1);
    EXPECT_EQ (HidReport::settingsTypeForMemory (1), 2);
}

TEST (HidSettingsFrames, ReadByteOneAsMaskedBits)
{
    Report report {};
    // 0x93 is 1001 0011: bit 7 (EQ1 lock), bit 4 (EQ4 lock) and the low two bits (mode 3) are set,
    // while bit 6 (EQ2 lock) is clear.
    report[1] = 0x93;

    // read returns the byte ANDed with the mask, unshifted, so a lock bit reads as 0x80 rather
    // than 1.
    EXPECT_EQ (HidSettingsFrame::fieldForParam (69).read (report.data()), 0x80) << "EQ1 lock";
    EXPECT_EQ (HidSettingsFrame::fieldForParam (80).read (report.data()), 0x10) << "EQ4 lock";
    EXPECT_EQ (HidSettingsFrame::fieldForParam (74).read (report.data()), 0) << "EQ2 lock";
    EXPECT_EQ (HidSettingsFrame::selectedChannel.read (report.data()), 0);
    EXPECT_EQ (HidSettingsFrame::fieldForParam (0).read (report.data()), 3) << "EQ MODE code 3";
}

TEST (HidSettingsFrames, WriteOnlyTheirOwnBits)
{
    const auto eq2Lock = HidSettingsFrame::fieldForParam (74);
    Report report {};

    report[1] = 0x81;
    // write touches only the mask bits: 0x81 with bit 0x40 set gives 0xc1, and writing 0 clears it
    // back to 0x81.
    eq2Lock.write (report.data(), 0x40);
    EXPECT_EQ (report[1], 0xc1);

    eq2Lock.write (report.data(), 0);
    EXPECT_EQ (report[1], 0x81);

    // A whole byte takes the low eight bits, and reads back unsigned.
    const auto hpfResonance = HidSettingsFrame::fieldForParam (9);
    // 456 is 0x1c8; only the low byte 0xc8 = 200 is stored.
    hpfResonance.write (report.data(), 256 + 200);
    EXPECT_EQ (report[8], 200);
    // It reads back 200, not -56, so whole-byte fields are unsigned.
    EXPECT_EQ (hpfResonance.read (report.data()), 200);
}

TEST (HidSettingsFrames, GiveEveryControlOneFieldAndTheRightChannel28BytesOn)
{
    // Holds the OR of every field mask per byte, so an overlap shows up as a nonzero AND before a
    // mask is added.
    std::array<int, HidReport::size> usedBits {};

    for (int id = 0; id <= 84; ++id)
    {
        SCOPED_TRACE (id);
        const auto field = HidSettingsFrame::fieldForParam (id);
        ASSERT_TRUE (field.isValid());
        EXPECT_EQ (usedBits[(size_t) field.byte] & field.mask, 0) << "fields overlap";
        usedBits[(size_t) field.byte] |= field.mask;
    }

    EXPECT_FALSE (HidSettingsFrame::fieldForParam (85).isValid()) << "SNAPSHOT has no field";
    EXPECT_FALSE (HidSettingsFrame::fieldForParam (-1).isValid());
    // selectedChannel has no control id but sits in byte 1, so its mask is added by hand before
    // the unused bits are compared.
    usedBits[1] |= HidSettingsFrame::selectedChannel.mask;

    // Left ids of the pairs, and their right partners one id up.
    for (int left : { 1, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47,
                      49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 70, 72, 75, 78, 81, 83 })
    {
        const auto l = HidSettingsFrame::fieldForParam (left);
        const auto r = HidSettingsFrame::fieldForParam (left + 1);
        // A right field sits 28 bytes after its left partner with the same mask, e.g. a left field
        // in byte 8 has its right partner in byte 36.
        EXPECT_EQ (r.byte, l.byte + 28) << left;
        EXPECT_EQ (r.mask, l.mask) << left;
    }

    // Everything else is the unit's own and is carried back untouched.
    const std::array<int, HidReport::size> expectedUnused = [] {
        std::array<int, HidReport::size> unused {};
        unused.fill (0);

        for (int byte : { 2, 6, 30, 34, 58, 61, 62, 63 })
            unused[(size_t) byte] = 0xff;

        unused[1] = 0x08;
        // Bytes 3 to 5 and their right copies 31 to 33 keep the same unused high bits, as the
        // 28-byte offset requires.
        unused[3] = unused[31] = 0xe0;
        unused[4] = unused[32] = 0xf0;
        unused[5] = unused[33] = 0x80;
        return unused;
    }();

    // Byte 0 holds the report type and is skipped; XOR with 0xff turns the used bits into the
    // expected unused ones.
    for (int byte = 1; byte < HidReport::size; ++byte)
        EXPECT_EQ (usedBits[(size_t) byte] ^ 0xff, expectedUnused[(size_t) byte]) << "byte " << byte;
}

TEST (HidSettingsFrames, AreReadByteOneFirstThenTheBlocksThenTheOutputLevels)
{
    const auto& order = HidSettingsFrame::readOrder();
    std::set<int> ids;

    for (const auto& step : order)
        ids.insert (step.paramId);

    // A set as large as the sequence means no control id appears twice; -1 marks the one step
    // without a control id.
    EXPECT_EQ (ids.size(), order.size()) << "each field once";
    EXPECT_EQ (*ids.begin(), -1);
    EXPECT_EQ (*ids.rbegin(), 84);

    // The first six steps are the byte-1 fields, and the left-channel block follows from index 6.
    const int expectedStart[] = { 69, 74, 77, 80, 0, -1, 1, 67, 65, 72, 83, 70, 75, 78, 81, 5, 11, 15, 23, 31, 39, 47, 7, 9 };

    for (size_t i = 0; i < std::size (expectedStart); ++i)
        EXPECT_EQ (order[i].paramId, expectedStart[i]) << i;

    // Index 45 is the 6 byte-1 steps plus 39 left steps; 39 right steps and ids 3 and 4 then bring
    // the total to 86.
    EXPECT_EQ (order[6 + 39].paramId, 2) << "the right block starts with ENGAGE R";
    EXPECT_EQ (order[84].paramId, 3);
    EXPECT_EQ (order[85].paramId, 4);

    // Steps never go back to an earlier byte, so a frame is read front to back.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GE (order[i].field.byte, order[i - 1].field.byte) << i;
}

TEST (HidMainFrames, ReadMeterWordsWithTheUnitsSignRule)
{
    struct Case
    {
        int raw;
        double decibels;
    };

    // The cases show the rule: a word above 0x8000 is negative two's complement (0xfb50 is -1200,
    // and 0xffff is -1), 0x8000 itself stays +32768, and the result is divided by ten.
    for (const auto c : { Case { 0xfb50, -120.0 }, Case { 0x0000, 0.0 }, Case { 0x8001, -3276.7 },
                          Case { 0x8000, 3276.8 }, Case { 0xffff, -0.1 } })
        EXPECT_FLOAT_EQ ((float) HidMainFrame::meterWordToDecibels (c.raw), (float) c.decibels) << c.raw;

    // Words 0 to 7 fill bytes 12 to 27 big-endian, byte 28 is skipped, and words 8 to 15 start at
    // byte 29, so word 15 sits at 29 + 14 = 43.
    Report report {};
    report[12] = 0xfb;
    report[13] = 0x50;
    report[29 + 14] = 0x80;
    report[29 + 15] = 0x01;
    EXPECT_EQ (HidMainFrame::readMeterWord (report.data(), 0), 0xfb50);
    EXPECT_EQ (HidMainFrame::readMeterWord (report.data(), 15), 0x8001);
    EXPECT_EQ (HidMainFrame::meterByte (8), 29);
}

TEST (HidMainFrames, ReadTheSerialNumberBigEndian)
{
    struct Case
    {
        juce::uint8 high, low;
        juce::int64 expected;
    };

    // The serial follows the meter sign rule: 0x04d2 is 1234, 0x8000 stays 32768, and 0x8001
    // becomes -32767.
    for (const auto c : { Case { 0x04, 0xd2, 1234 }, Case { 0x80, 0x00, 32768 }, Case { 0x80, 0x01, -32767 },
                          Case { 0xff, 0xff, -1 }, Case { 0x00, 0x00, 0 } })
    {
        // The serial is bytes 1 and 2, high byte first; byte 0 stays the type.
        const Report report { 0, c.high, c.low };
        EXPECT_EQ (HidMainFrame::readSerialNumber (report.data()), c.expected) << (int) c.high << " " << (int) c.low;
    }
}

TEST (HidMainFrames, ReadSignedBytesAndMaskedBits)
{
    Report report {};
    report[61] = 0xff;
    report[63] = 0xff;
    report[51] = 0xfe;

    // channelFocus reads byte 61 signed, so 0xff is -1.
    EXPECT_EQ (HidMainFrame::channelFocus.read (report.data()), -1);
    EXPECT_EQ (HidMainFrame::graphScale.read (report.data()), 0x02);
    EXPECT_EQ (HidMainFrame::linkedEngage.read (report.data()), 0x04);
    EXPECT_EQ (HidMainFrame::hardwareAB.read (report.data()), 0);

    // Clearing only the 0x04 bit of 0xff leaves 0xfb, so graphScale's 0x02 bit survives.
    HidMainFrame::linkedEngage.write (report.data(), 0);
    EXPECT_EQ (report[63], 0xfb);
}
} // namespace
