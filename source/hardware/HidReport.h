#pragma once

#include <juce_core/juce_core.h>

/** What every report of the unit shares: 64 bytes, the type in the low four bits of byte 0
    (0 status and meters, 1 settings of memory A, 2 settings of memory B), multi-byte fields
    big-endian. Plain functions on the bytes; any thread. */
struct HidReport
{
    static constexpr int size = 64;

    enum Type
    {
        mainFrame = 0,
        settingsMemoryA = 1,
        settingsMemoryB = 2
    };

    /** The type of an input report; its high four bits mean nothing. */
    static int getType (const juce::uint8* report) noexcept { return report[0] & 0x0f; }

    /** A reply's byte 0 is its type alone. */
    static void setType (juce::uint8* report, int type) noexcept { report[0] = (juce::uint8) type; }

    /** The settings report of a memory (0 A, 1 B). */
    static int settingsTypeForMemory (int memory) noexcept { return memory == 0 ? settingsMemoryA : settingsMemoryB; }
};

/** One field of a report: a whole byte (mask 0xff) or some bits of one byte. A bit field's value is
    the masked bits as they sit in the byte (0x80 for a set top bit), not shifted down. Any thread. */
struct HidFrameField
{
    int byte = -1;
    juce::uint8 mask = 0;
    bool isSigned = false;

    constexpr bool isValid() const noexcept { return byte >= 0 && byte < HidReport::size && mask != 0; }
    constexpr bool isWholeByte() const noexcept { return mask == 0xff; }

    /** The masked bits, the unsigned byte (0 to 255), or the signed byte where the field is signed. */
    int read (const juce::uint8* report) const noexcept
    {
        const auto value = report[byte];

        if (! isWholeByte())
            return value & mask;

        return isSigned ? (int) (juce::int8) value : (int) value;
    }

    /** A bit field replaces only its own bits and keeps the others; a whole byte takes the low
        eight bits of the value. */
    void write (juce::uint8* report, int value) const noexcept
    {
        auto& target = report[byte];

        if (isWholeByte())
            target = (juce::uint8) (value & 0xff);
        else
            target = (juce::uint8) ((target & ~mask) | (value & mask));
    }
};
