#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The pure parts of the hidraw backend: report sizes from a HID report descriptor, the HID_ID
    property of a udev hid device, and the framing of an output report for write(2). Any thread. */
class HidRawFormat
{
public:
    struct ReportSizes
    {
        /** In bytes, with the report id byte when the device numbers its reports; 0 when the
            device has no report of that kind. */
        int maxInputReportSize = 0;
        int maxOutputReportSize = 0;
    };

    /** The longest input and output report a descriptor declares, or nothing if the descriptor
        is malformed (an item runs past its end, or a pop without a push). */
    static std::optional<ReportSizes> parseReportSizes (const juce::uint8* descriptor, size_t size);

    struct HidId
    {
        juce::uint32 bus = 0;
        juce::uint32 vendorId = 0;
        juce::uint32 productId = 0;
    };

    /** Parses "bbbb:vvvvvvvv:pppppppp" (three hexadecimal fields), as in "0003:000004D8:0000F044". */
    static std::optional<HidId> parseHidId (const char* text);

    /** Writes the bytes that hidraw expects for one output report: the report number (0 for a
        device without numbered reports) followed by the report. Returns the number of bytes
        written, or 0 if out cannot hold them. */
    static int frameOutputReport (int reportId, const juce::uint8* report, int length,
                                  juce::uint8* out, int outCapacity);
};
