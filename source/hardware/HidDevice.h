#pragma once

#include "HidPlatform.h"

#include <atomic>

class HidManager;

/** The platform record of one matched device. HID thread only. */
struct HidDevStruct
{
    HidPlatform::DeviceRef device = 0;

    /** Read at every opening; -1 before the first one. */
    juce::int64 maxInputReportSize = -1;
    juce::int64 maxOutputReportSize = -1;

    /** Receives the input reports; allocated anew at every opening. */
    juce::HeapBlock<juce::uint8> inputReport;
    int inputReportBufferSize = 0;
};

//==============================================================================
/** One matched device of the transport (HidManager), owned by its device list.

    Threads: the transport's HID thread and the message thread share it. `state` and
    `serialNumber` are atomic and may be read anywhere; `listeners` and `gone` are guarded by the
    transport's device lock. Only the message thread deletes a device, so a pointer taken on the
    message thread stays valid until the transport's next device-list reconciliation. */
class HidDevice
{
public:
    enum State
    {
        closed = 0,         ///< not open; nobody uses it
        openRequested = 1,  ///< the HID thread will open it
        open = 2,           ///< input reports flow to the listeners
        closeRequested = 3  ///< the HID thread will close it
    };

    /** Someone who reads a device's reports. Called on the HID thread with the device lock held. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** One input report. The listener may write a reply into the buffer reply points to and
            set replyLength; every listener of the device shares the one buffer and length, and at
            most one output report goes out, after all of them. */
        virtual void hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength) = 0;

        /** The reply to the report just handed over could not be written to the device: it never reached it. Called
            right after that report's hidDeviceReceiveCallback, on every listener. */
        virtual void hidReplyNotWritten() {}

        /** True when the device has opened, false when it has closed or gone away. */
        virtual void hidConnectionCallback (bool connected) { juce::ignoreUnused (connected); }
    };

    HidDevice (HidManager& owner, HidPlatform::DeviceRef deviceRef);
    ~HidDevice();

    /** Tells every listener, in list order. Device lock held. */
    void tellListeners (bool connected);

    HidManager& manager;
    std::unique_ptr<HidDevStruct> hidDevStruct;

    /** A HidDevice::State. Any thread may request openRequested or closeRequested by exchange;
        only the HID thread turns them into open and closed. */
    std::atomic<int> state { closed };

    /** Not owned. Guarded by the device lock. */
    juce::Array<Listener*> listeners;

    /** The unit's serial number; -1 until it has been read. */
    std::atomic<juce::int64> serialNumber { -1 };

    /** Set by the HID thread when the device has gone (removed or no longer valid); it has been
        closed and its listeners told. The message thread deletes it at the next reconciliation.
        Guarded by the device lock. */
    bool gone = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HidDevice)
};
