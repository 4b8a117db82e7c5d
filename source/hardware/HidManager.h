#pragma once

#include "HidDevice.h"

#include <juce_events/juce_events.h>

#include <functional>

/** The ids the transport matches, and whether the platform's manager is open. */
struct HidManagerStruct
{
    juce::uint16 vendorId = 0;
    juce::uint16 productId = 0;

    /** Set by the HID thread while the platform's manager is open. */
    bool managerOpen = false;
};

//==============================================================================
/** The USB HID transport. On its own thread, "DorvelHidThread", it matches every device with one
    vendor and product id, opens and closes devices when asked to by their state, and hands each
    input report of an open device to the device's listeners, any of whom may answer it with one
    output report. It knows nothing of what the reports contain. 100 ms after the last arrival or
    removal, onDeviceListChanged is called on the message thread.

    Threads: construction, destruction, start and onDeviceListChanged on the message thread; the
    device passes, arrivals, removals and reports on the HID thread. `devices` and every device's
    listener list are guarded by getDeviceLock(), which the HID thread holds for each device pass,
    arrival, removal and report dispatch (so also while listeners are called); the message thread
    takes it for every operation on them. Devices are only deleted on the message thread. */
class HidManager : public juce::Thread,
                   public juce::Timer
{
public:
    /** Reports shorter than this are never handed to listeners, and reply buffers hold at least
        this many bytes. */
    static constexpr int minReportSize = 64;

    /** Report sizes above this are not believed: such a device is treated as one that does not
        tell its sizes. */
    static constexpr int maxReportSize = 1024;

    /** How often the HID thread looks at the devices' states: the transport's pace. */
    static constexpr juce::uint32 devicePassIntervalMs = 11;

    explicit HidManager (std::unique_ptr<HidPlatform> platform);
    ~HidManager() override;

    /** Starts the HID thread matching these ids; does nothing if started already. */
    void start (juce::uint16 vendorId, juce::uint16 productId);

    /** The thread body: the run loop and a device pass about every 11 ms. */
    void run() override;

    /** Message thread: the debounced device-list change. */
    void timerCallback() override;

    /** Guards `devices` and every device's listener list (recursive). */
    juce::CriticalSection& getDeviceLock() noexcept { return deviceLock; }

    /** Makes the HID thread look at the device states soon. Any thread. */
    void wakeHidThread();

    /** The matched devices in order of arrival, including gone ones until the message thread
        deletes them. Guarded by the device lock. */
    juce::OwnedArray<HidDevice> devices;

    /** Called on the message thread, with the device lock held, 100 ms after the last arrival or
        removal; gone devices are deleted right after it returns. */
    std::function<void()> onDeviceListChanged;

protected:
    /** Stops the HID thread and waits for it: its exit closes every device and tells every
        listener false. The thread's slices are short, so this returns quickly unless a listener
        holds it up; it is never killed, since it may hold the device lock. Message thread. */
    void stopHidThread();

    /** HID thread, device lock held: called after each device pass. */
    virtual void devicePassFinished() {}

private:
    friend class HidIOAccessor;

    void devicePass();
    void openRequestedDevice (HidDevice& device);
    void closeRequestedDevice (HidDevice& device);
    void tellAndClose (HidDevice& device);
    void markGone (HidPlatform::DeviceRef ref);
    void closeEverything();
    void restartDebounceTimer();

    std::unique_ptr<HidPlatform> platform;
    std::unique_ptr<HidManagerStruct> hidManagerStruct;
    juce::CriticalSection deviceLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HidManager)
};
