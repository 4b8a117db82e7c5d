/*
 * Simulates a unit whose state is a status frame and two memory frames, all guarded by one mutex
 * that every public method takes. The test thread edits the frames directly, while the HID thread
 * pulls reports through nextReport and pushes replies through receiveReply. Each reply is
 * recorded, then queued with a due time of clock.nowMs() plus echoDelayMs. Due entries are applied
 * both on arrival and before each report, so an undelayed reply shows in the very next report.
 * Which frame goes out depends on a running report counter and the Faults switches.
 */
#include "SimulatedUnit.h"

#include <algorithm>

SimulatedUnit::SimulatedUnit (int serialWord, int reportIntervalMs, const HwClock& c)
    : intervalMs (reportIntervalMs), clock (c)
{
    // Byte 0 of each frame is its type (0 status, 1 and 2 the memories); the setters' byte > 0
    // asserts and setSettings starting at index 1 keep it. Example: serialWord 0x1234 stores 0x12
    // in byte 1 and 0x34 in byte 2.
    mainFrame[0] = 0;
    mainFrame[1] = (juce::uint8) ((serialWord >> 8) & 0xff);
    mainFrame[2] = (juce::uint8) (serialWord & 0xff);
    memories[0][0] = 1;
    memories[1][0] = 2;
}

void SimulatedUnit::setFaults (const Faults& newFaults)
{
    const std::lock_guard<std::mutex> lock (mutex);
    faults = newFaults;
}

SimulatedUnit::Faults SimulatedUnit::getFaults() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return faults;
}

int SimulatedUnit::getReportIntervalMs() const
{
    return intervalMs;
}

void SimulatedUnit::setActiveMemory (int memory)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Only bit 0 of byte 51 selects the memory and the other bits are kept; memory & 1 makes any
    // odd value select B.
    mainFrame[51] = (juce::uint8) ((mainFrame[51] & 0xfe) | (memory & 1));
}

void SimulatedUnit::setSettingsByte (int memory, int byte, juce::uint8 value)
{
    const std::lock_guard<std::mutex> lock (mutex);
    jassert (byte > 0 && byte < reportSize);
    // memory & 1 folds any int into index 0 or 1, so a memory number beyond 1 wraps instead of
    // indexing past the array.
    memories[(size_t) (memory & 1)][(size_t) byte] = value;
}

void SimulatedUnit::setSettings (int memory, const Report& settings)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Copying from index 1 leaves the memory's type byte as it is.
    std::copy (settings.begin() + 1, settings.end(), memories[(size_t) (memory & 1)].begin() + 1);
}

void SimulatedUnit::setMainByte (int byte, juce::uint8 value)
{
    const std::lock_guard<std::mutex> lock (mutex);
    jassert (byte > 0 && byte < reportSize);
    mainFrame[(size_t) byte] = value;
}

SimulatedUnit::Report SimulatedUnit::getMainFrame() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return mainFrame;
}

SimulatedUnit::Report SimulatedUnit::getSettingsFrame (int memory) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return memories[(size_t) (memory & 1)];
}

std::vector<SimulatedUnit::Report> SimulatedUnit::getReplies() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return replies;
}

int SimulatedUnit::getReplyCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return (int) replies.size();
}

int SimulatedUnit::getReportCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return reportCount;
}

std::vector<juce::uint8> SimulatedUnit::nextReport()
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Replies that came due since the last report are applied first, so this report already holds
    // them.
    applyDueReplies();

    // Returning before reportCount increments means silent calls are not counted as reports.
    if (faults.silent)
        return {};

    const auto k = reportCount++;
    Report report {};

    // With unknownTypes, reports 2, 5, 8 and so on get type 3 + (k / 3) % 13; k = 2 gives 3, k = 5
    // gives 4, and the sequence wraps after 15.
    if (faults.unknownTypes && k % 3 == 2)
    {
        report = mainFrame;
        report[0] = (juce::uint8) (3 + (k / 3) % 13);
    }
    else if (faults.statusOnly || (! faults.settingsOnly && k % 2 == 0))
    {
        // statusOnly wins over settingsOnly. With neither flag set, even counts send status and
        // odd counts send settings.
        report = mainFrame;
    }
    else
    {
        // The settings frame sent is the one that bit 0 of the status byte 51 selects.
        report = memories[(size_t) (mainFrame[51] & 1)];
    }

    // Byte 0 is kept so the type stays readable under garbageValues.
    if (faults.garbageValues)
        for (size_t i = 1; i < report.size(); ++i)
            report[i] = (juce::uint8) random.nextInt (256);

    // A negative reportLength gives an empty report. A shorter length truncates and a longer one
    // pads with zeros; for example, 65 sends the 64 bytes and then one zero.
    std::vector<juce::uint8> bytes ((size_t) juce::jmax (0, faults.reportLength), 0);
    std::copy_n (report.begin(), juce::jmin (bytes.size(), report.size()), bytes.begin());
    return bytes;
}

int SimulatedUnit::getFailedWriteCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return failedWriteCount;
}

bool SimulatedUnit::receiveReply (const juce::uint8* data, int length)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // A failed write uses up one count and is neither recorded nor applied.
    if (faults.failedWrites > 0)
    {
        --faults.failedWrites;
        ++failedWriteCount;
        return false;
    }

    Report reply {};
    // The length is clamped to 0..64; a short reply stays zero-filled and a longer one is
    // truncated. It is recorded even under noEcho.
    std::copy_n (data, (size_t) juce::jlimit (0, reportSize, length), reply.begin());
    replies.push_back (reply);

    if (faults.noEcho)
        return true;

    // The deque keeps arrival order. Because applyDueReplies stops at the first entry that is not
    // yet due, replies take effect in the order they arrived.
    pendingReplies.emplace_back (clock.nowMs() + faults.echoDelayMs, reply);
    applyDueReplies();
    return true;
}

void SimulatedUnit::applyDueReplies()
{
    const auto now = clock.nowMs();

    while (! pendingReplies.empty() && pendingReplies.front().first <= now)
    {
        apply (pendingReplies.front().second);
        pendingReplies.pop_front();
    }
}

void SimulatedUnit::apply (const Report& reply)
{
    // Only the low nibble of byte 0 picks the type, and types other than 0 to 2 are ignored.
    const auto type = reply[0] & 0x0f;

    if (type == 0)
    {
        // The settings the status report carries; the serial number and meters stay the unit's.
        if (! faults.missesMemorySwitch)
            mainFrame[51] = (juce::uint8) ((mainFrame[51] & 0xfe) | (reply[51] & 0x01));

        // A status reply changes only bytes 56, 57 and 61 and bits 1 and 2 (mask 0x06) of byte 63;
        // all other bits of 63 keep the unit's values.
        mainFrame[56] = reply[56];
        mainFrame[57] = reply[57];
        mainFrame[61] = reply[61];
        mainFrame[63] = (juce::uint8) ((mainFrame[63] & ~0x06) | (reply[63] & 0x06));
    }
    else if (type == 1 || type == 2)
    {
        auto& memory = memories[(size_t) (type - 1)];
        // The whole reply replaces the memory, then byte 0 is rewritten to the bare type, so a
        // reply type of 0x12 lands in memory B stored as 2.
        memory = reply;
        memory[0] = (juce::uint8) type;
    }
}
