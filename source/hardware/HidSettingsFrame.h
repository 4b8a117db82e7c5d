#pragma once

#include "HidReport.h"

#include "params/ParamIds.h"

#include <array>

/** The layout of a settings report (type 1 for memory A, 2 for memory B): one field for every
    automatable id but SNAPSHOT and one for "SELECTED CHANNEL". The right channel's fields sit 28 bytes
    after the left's. Switch bits hold a parameter's 0/1, step bytes the position in its step
    table. Plain functions; any thread. */
struct HidSettingsFrame
{
    static constexpr int rightChannelOffset = 28;

    /** Every automatable id below the snapshot selector has a field. */
    static constexpr int numReportedParams = ParamIds::snapshot;

    /** The reported ids and "SELECTED CHANNEL". */
    static constexpr int numReadSteps = numReportedParams + 1;

    /** Byte 1 bit 2: "SELECTED CHANNEL" (non-automatable). */
    static constexpr HidFrameField selectedChannel { 1, 0x04 };

    /** The field of an automatable id other than SNAPSHOT; an invalid field for any other id. */
    static HidFrameField fieldForParam (int id) noexcept;

    /** One field in the order a settings report is read. */
    struct ReadStep
    {
        /** The automatable id, or -1 for "SELECTED CHANNEL". */
        int paramId = -1;
        HidFrameField field;
    };

    /** Every field in the order a received settings report is offered to the parameters: byte 1
        (the locks from bit 7 down, "EQ MODE", "SELECTED CHANNEL"), the left block, the right
        block (bit fields from the highest bit down), then the two output levels. */
    static const std::array<ReadStep, (size_t) numReadSteps>& readOrder() noexcept;
};
