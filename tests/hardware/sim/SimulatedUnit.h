#pragma once

#include <hardware/HwClock.h>

#include <array>
#include <deque>
#include <mutex>
#include <vector>

/** An in-process TD Solvane for tests. Like the real unit it sends, over and over, a status
    report (type 0, with its serial number in bytes 1 and 2) and the settings report of its active
    memory (type 1 for memory A, 2 for memory B), takes the fields of every reply and reports the
    values it holds in its next reports. Knob turns and fault switches are set from the test.

    Threads: the test thread sets it up and reads it; the HID thread (through SimulatedHidBus)
    takes its reports and gives it the replies. Every member function locks. */
class SimulatedUnit
{
public:
    static constexpr int reportSize = 64;
    using Report = std::array<juce::uint8, reportSize>;

    /** Ways to misbehave. */
    struct Faults
    {
        bool noEcho = false;            ///< replies are ignored
        int failedWrites = 0;           ///< the next this many replies cannot be written: the host's write fails
        int echoDelayMs = 0;            ///< replies take effect this much later, by the unit's clock
        int reportLength = reportSize;  ///< the length of every report sent (63 or 65 to test)
        bool unknownTypes = false;      ///< every third report has a type from 3 to 15
        bool garbageValues = false;     ///< reports carry random bytes after the type
        bool failOpen = false;          ///< the unit cannot be opened
        bool missingInputSize = false;  ///< the unit does not tell its input report size
        bool missingOutputSize = false; ///< the unit does not tell its output report size
        int declaredInputSize = reportSize;
        int declaredOutputSize = reportSize;
        bool silent = false;            ///< sends no report at all
        bool settingsOnly = false;      ///< sends only settings reports, never a status report
        bool statusOnly = false;        ///< sends only status reports, never a settings report
        bool missesMemorySwitch = false; ///< a reply's memory switch is not carried out (its other fields are)
    };

    /** serialWord is the raw 16-bit number in bytes 1 and 2 of the status report. The clock times
        late replies (a test hands in the one it moves by hand); reports go out in real time. */
    explicit SimulatedUnit (int serialWord, int reportIntervalMs = 2, const HwClock& clock = HwClock::system());

    void setFaults (const Faults& faults);
    Faults getFaults() const;
    int getReportIntervalMs() const;

    /** 0 memory A, 1 memory B (byte 51 bit 0 of the status report). */
    void setActiveMemory (int memory);

    /** A knob turned or a switch pressed on the unit: one byte of a memory's settings. */
    void setSettingsByte (int memory, int byte, juce::uint8 value);

    /** Several knobs and switches moved at once: every byte after the type, so the unit's next
        report holds all of them (no report goes out with only some). */
    void setSettings (int memory, const Report& settings);
    void setMainByte (int byte, juce::uint8 value);

    Report getMainFrame() const;
    Report getSettingsFrame (int memory) const;

    /** Every reply received, in order. */
    std::vector<Report> getReplies() const;
    int getReplyCount() const;
    int getReportCount() const;

    //==============================================================================
    /** The next report to send, empty when the unit stays silent (HID thread). */
    std::vector<juce::uint8> nextReport();

    /** A reply from the host (HID thread). False when it could not be written (Faults::failedWrites); the unit
        never sees it. */
    bool receiveReply (const juce::uint8* data, int length);

    /** Replies whose write failed. */
    int getFailedWriteCount() const;

private:
    void applyDueReplies();
    void apply (const Report& reply);

    mutable std::mutex mutex;
    const int intervalMs;
    const HwClock& clock;
    Faults faults;
    Report mainFrame {};
    std::array<Report, 2> memories {};
    std::vector<Report> replies;
    std::deque<std::pair<juce::int64, Report>> pendingReplies;  // when each takes effect
    int reportCount = 0;
    int failedWriteCount = 0;
    juce::Random random { 1234 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimulatedUnit)
};
