#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** The operating system's HID services, as the transport uses them: a manager that matches one
    vendor and product id, device arrival and removal, opening and closing a device, its report
    sizes, input reports and output reports, and a run loop that delivers all of it.

    Threads: everything but wake() is called on the HID thread ("DorvelHidThread"), and every
    callback arrives there, from inside runLoopSlice(). wake() may be called from any thread.

    The product uses the hidraw backend (linux/HidPlatformLinux); tests give the transport a
    simulated bus of units instead. */
class HidPlatform
{
public:
    /** Names one matched device for as long as it is attached; never 0, never reused. */
    using DeviceRef = juce::uint64;

    enum class ReportType
    {
        input,
        output,
        feature
    };

    /** Arrival or removal of a device; ok is false when the system reports a failure. */
    using DeviceCallback = void (*) (void* context, bool ok, DeviceRef device);

    /** One report of an open device, in the buffer given to registerInputReportCallback (at most
        its size is valid); length is the report's own length, which may differ. */
    using ReportCallback = void (*) (void* context, bool ok, ReportType type, int reportId,
                                     juce::uint8* report, int length);

    virtual ~HidPlatform() = default;

    /** Starts matching devices with these ids. Devices already attached arrive through
        matched, like later ones, once the run loop runs. False when the service is unavailable. */
    virtual bool openManager (juce::uint16 vendorId, juce::uint16 productId,
                              DeviceCallback matched, DeviceCallback removed, void* context) = 0;

    /** Stops matching; closes whatever is still open. */
    virtual void closeManager() = 0;

    /** False once the device has gone, even if its removal has not been delivered yet. */
    virtual bool isDevice (DeviceRef device) = 0;

    /** Opens the device without taking it from other users. False if it cannot be opened now. */
    virtual bool openDevice (DeviceRef device) = 0;

    /** Closes the device; harmless if it is not open. */
    virtual void closeDevice (DeviceRef device) = 0;

    /** The longest input and output report of an open device, or nothing if it cannot be told. */
    virtual std::optional<int> getMaxInputReportSize (DeviceRef device) = 0;
    virtual std::optional<int> getMaxOutputReportSize (DeviceRef device) = 0;

    /** Delivers the device's input reports through callback into buffer; a null callback stops
        the delivery. The buffer must live until the delivery stops or the device is closed. */
    virtual void registerInputReportCallback (DeviceRef device, juce::uint8* buffer, int bufferSize,
                                              ReportCallback callback, void* context) = 0;

    /** Sends one report to the device. False if it could not be sent. */
    virtual bool setReport (DeviceRef device, ReportType type, int reportId,
                            const juce::uint8* data, int length) = 0;

    /** Runs the loop for at most maxMilliseconds, returning as soon as one source has been
        handled or wake() was called. */
    virtual void runLoopSlice (int maxMilliseconds) = 0;

    /** Makes a running or the next runLoopSlice() return soon. Any thread. */
    virtual void wake() = 0;

    //==============================================================================
    using Factory = std::unique_ptr<HidPlatform> (*)();

    /** The platform a new connection manager uses: the hidraw backend, unless a test has set
        a factory of its own. */
    static std::unique_ptr<HidPlatform> createDefault();

    /** Replaces the default platform for managers created from now on; null restores hidraw.
        Message thread, while no manager exists. */
    static void setFactory (Factory factory);
};
