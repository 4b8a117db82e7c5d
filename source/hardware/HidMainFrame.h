#pragma once

#include "HidReport.h"

/** The layout of the unit's status report (type 0): its serial number, sixteen level meter words,
    and the settings that belong to no memory. The plug-in never writes the serial number or the
    meters; a reply carries them back as received. Plain functions; any thread. */
struct HidMainFrame
{
    /** Bytes 1 and 2, big-endian. */
    static constexpr int serialNumberByte = 1;

    /** Eight input words from byte 12, eight output words from byte 29, two bytes each. */
    static constexpr int inputMeterByte = 12;
    static constexpr int outputMeterByte = 29;
    static constexpr int metersPerSide = 8;
    static constexpr int meterCount = 2 * metersPerSide;

    static constexpr HidFrameField hardwareAB { 51, 0x01 };
    static constexpr HidFrameField levelMeterType { 56, 0xff, true };
    static constexpr HidFrameField levelMeterPhTime { 57, 0xff, true };
    static constexpr HidFrameField channelFocus { 61, 0xff, true };
    static constexpr HidFrameField graphScale { 63, 0x02 };
    static constexpr HidFrameField linkedEngage { 63, 0x04 };

    /** The first byte of meter word k: input words 0 to 7, then output words 8 to 15. */
    static constexpr int meterByte (int k) noexcept
    {
        return k < metersPerSide ? inputMeterByte + 2 * k : outputMeterByte + 2 * (k - metersPerSide);
    }

    /** Meter word k as its raw unsigned 16-bit value. */
    static int readMeterWord (const juce::uint8* report, int k) noexcept
    {
        const auto n = meterByte (k);
        return (report[n] << 8) | report[n + 1];
    }

    /** A raw 16-bit word read with the unit's sign rule: 0x0000 to 0x8000 are 0 to 32768, 0x8001 to
        0xFFFF are negative (the raw value minus 65536). Also the rule of the serial number. */
    static int toSigned (int raw) noexcept { return raw >= 0x8001 ? raw - 65536 : raw; }

    /** A meter word in decibels: tenths of a decibel, scaled in single precision. */
    static double meterWordToDecibels (int raw) noexcept { return (double) ((float) toSigned (raw) * 0.1f); }

    /** The serial number in bytes 1 and 2; -1 (0xFFFF) and other negative values are unreadable. */
    static juce::int64 readSerialNumber (const juce::uint8* report) noexcept
    {
        return toSigned ((report[serialNumberByte] << 8) | report[serialNumberByte + 1]);
    }
};
