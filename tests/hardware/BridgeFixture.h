#pragma once

#include "ManualHwClock.h"
#include "ModelFrames.h"
#include "../params/ParamsTestSupport.h"

#include <hardware/HidMainFrame.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidBridge.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>
#include <support/MessageFixture.h>

#include <array>
#include <optional>

namespace bridge_test
{
/** Counts how often a bridge has told its owner that the unit is gone. */
struct CountingOwner : HidBridgeOwner
{
    void hidBridgeLostUnit (SolvaneHidBridge&) override { ++losses; }
    std::atomic<int> losses { 0 };
};

/** A status report of a unit with serial number 1234, the given memory active and quiet meters. */
inline Report mainFrame (int memory = 0)
{
    Report r {};
    r[1] = 0x04;
    r[2] = 0xd2;
    r[51] = (juce::uint8) memory;

    for (int k = 0; k < HidMainFrame::meterCount; ++k)
    {
        r[(size_t) HidMainFrame::meterByte (k)] = 0xfb;
        r[(size_t) HidMainFrame::meterByte (k) + 1] = 0x50;  // -120 dB
    }

    return r;
}

/** A bridge on a fresh model, fed reports by hand on the test's thread. */
class BridgeFixture : public solvanor::test::MessageFixture
{
protected:
    void TearDown() override
    {
        bridge.reset();
        pumpPending();  // the linkers end their mirrored gestures on a later turn
    }

    /** Hands one report to the bridge; the reply, if it sent one. */
    std::optional<Report> feed (const Report& report)
    {
        Report in = report;
        Report reply;
        reply.fill (0xaa);
        auto* replyPointer = reinterpret_cast<char*> (reply.data());
        int replyLength = -1;
        bridge->hidDeviceReceiveCallback (reinterpret_cast<char*> (in.data()), 64, replyPointer, replyLength);

        if (replyLength <= 0)
            return std::nullopt;

        EXPECT_EQ (replyLength, 64);
        return reply;
    }

    /** The settings frame the model's current values make. */
    Report modelSettingsFrame (int type) { return settingsFrameOf (manager, type); }

    /** Runs the handshake with a unit whose active memory is given; returns the settings reply. */
    Report connect (int memory = 0)
    {
        bridge->hidConnectionCallback (true);
        EXPECT_FALSE (feed (mainFrame (memory)));
        EXPECT_FALSE (feed (unitSettings (memory + 1)));
        EXPECT_TRUE (feed (mainFrame (memory)));
        auto reply = feed (unitSettings (1));
        EXPECT_TRUE (reply.has_value());
        EXPECT_EQ (bridge->getSyncState(), HidSyncStateMachine::synchronised);
        pumpPending();
        return reply.value_or (Report {});
    }

    /** The unit's own settings before it is connected: every control at its table's step 3. */
    static Report unitSettings (int type)
    {
        return settingsFrame (type, [] (int id) { return SolvaneHidCodecs::getLambdaHidIntToFloat (id) (id == 0 ? 2 : 3); });
    }

    void after (int ms)
    {
        clock.advance (ms);
        bridge->serviceTimers (clock.nowMs());
    }

    solvanor::test::ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
    ManualHwClock clock;
    CountingOwner owner;
    std::unique_ptr<SolvaneHidBridge> bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
};
} // namespace bridge_test
