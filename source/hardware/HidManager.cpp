/*
 * Runs the USB HID transport on its own thread. Platform callbacks add newly matched devices, mark
 * removed ones gone, and hand each input report of an open device to its listeners, sending at
 * most one reply. Between short run-loop slices, device passes open or close devices according to
 * their atomic state, and when the thread exits it closes every device that is not gone. Arrivals
 * and removals restart a debounce timer; its message-thread callback announces the list change and
 * then deletes gone devices. Every step that touches devices or listeners holds the device lock.
 */
#include "HidManager.h"

namespace
{
constexpr int runLoopSliceMs = 10;
constexpr int deviceListDebounceMs = 100;

bool isUsableReportSize (const std::optional<int>& size)
{
    // A size the platform cannot report, a negative size, or one above maxReportSize is refused:
    // 64 passes, 2048 does not.
    return size.has_value() && *size >= 0 && *size <= HidManager::maxReportSize;
}
} // namespace

//==============================================================================
/** The three platform callbacks; they run on the HID thread inside the run loop. */
class HidIOAccessor
{
public:
    static void Handle_DeviceMatchingCallback (void* context, bool ok, HidPlatform::DeviceRef ref)
    {
        if (! ok)
            return;

        auto& manager = *static_cast<HidManager*> (context);
        const juce::ScopedLock sl (manager.deviceLock);

        // A ref already held by a device that is not gone is a repeated match and is ignored. A
        // gone device with the same ref does not block it, so a device that returns before
        // reconciliation gets a new HidDevice.
        for (auto* device : manager.devices)
            if (! device->gone && device->hidDevStruct->device == ref)
                return;

        manager.devices.add (new HidDevice (manager, ref));
        // Each arrival pushes the list-change notice back to 100 ms from now.
        manager.restartDebounceTimer();
    }

    static void Handle_RemovalCallback (void* context, bool ok, HidPlatform::DeviceRef ref)
    {
        if (! ok)
            return;

        auto& manager = *static_cast<HidManager*> (context);
        const juce::ScopedLock sl (manager.deviceLock);
        manager.markGone (ref);
    }

    static void Handle_InputReportCallback (void* context, bool ok, HidPlatform::ReportType type,
                                            int reportId, juce::uint8* report, int length)
    {
        juce::ignoreUnused (ok, reportId);

        if (type != HidPlatform::ReportType::input)
            return;

        // The context is the HidDevice that openRequestedDevice registered with this callback.
        auto& device = *static_cast<HidDevice*> (context);
        auto& manager = device.manager;
        const juce::ScopedLock sl (manager.deviceLock);

        // A report can still come in after a removal has marked the device gone; it is dropped
        // under the lock.
        if (device.gone)
            return;

        auto& dev = *device.hidDevStruct;

        // Only reports exactly as long as the size read at opening, and at least minReportSize,
        // are handed on. With a declared size of 64, reports of 63 or 65 bytes are dropped.
        if (length != dev.maxInputReportSize || length < HidManager::minReportSize)
            return;

        // Sized for the largest report we accept, so answering allocates nothing.
        char replyBuffer[HidManager::maxReportSize];
        char* reply = replyBuffer;
        // This stays -1 unless a listener writes a reply. All listeners share reply and
        // replyLength, so a later listener can overwrite an earlier one's reply.
        int replyLength = -1;

        for (int i = 0; i < device.listeners.size(); ++i)
            device.listeners.getUnchecked (i)->hidDeviceReceiveCallback (reinterpret_cast<char*> (report),
                                                                         length, reply, replyLength);

        if (replyLength <= 0)
            return;

        // A write that fails (the device's queue full, the device going) loses the reply: its listeners hear of it,
        // so what it carried goes again rather than being taken as sent.
        if (! manager.platform->setReport (dev.device, HidPlatform::ReportType::output, 0,
                                           reinterpret_cast<const juce::uint8*> (replyBuffer),
                                           juce::jmin (replyLength, HidManager::maxReportSize)))
        {
            for (int i = 0; i < device.listeners.size(); ++i)
                device.listeners.getUnchecked (i)->hidReplyNotWritten();
        }
    }
};

//==============================================================================
HidManager::HidManager (std::unique_ptr<HidPlatform> platformToUse)
    : juce::Thread ("DorvelHidThread"),
      platform (std::move (platformToUse))
{
    jassert (platform != nullptr);
}

HidManager::~HidManager()
{
    // The HID thread is stopped first. Its exit closes every device, so no report dispatch can run
    // while devices are deleted below.
    stopHidThread();
    stopTimer();

    const juce::ScopedLock sl (deviceLock);

    for (int i = devices.size(); --i >= 0;)
        devices.remove (i);

    hidManagerStruct.reset();
}

void HidManager::start (juce::uint16 vendorId, juce::uint16 productId)
{
    // A second start is ignored, even with other ids.
    if (hidManagerStruct != nullptr)
        return;

    hidManagerStruct = std::make_unique<HidManagerStruct>();
    hidManagerStruct->vendorId = vendorId;
    hidManagerStruct->productId = productId;
    startThread();
}

void HidManager::stopHidThread()
{
    signalThreadShouldExit();
    // The wake lets the current run-loop slice return, so the exit flag is seen; stopThread (-1)
    // then waits with no time limit.
    platform->wake();
    stopThread (-1);
}

void HidManager::wakeHidThread()
{
    platform->wake();
}

void HidManager::run()
{
    // Without a prior start there are no ids to match, and the thread ends at once.
    if (hidManagerStruct == nullptr)
        return;

    // If the platform's manager cannot open, the thread ends without running any device pass.
    if (! platform->openManager (hidManagerStruct->vendorId, hidManagerStruct->productId,
                                 HidIOAccessor::Handle_DeviceMatchingCallback,
                                 HidIOAccessor::Handle_RemovalCallback, this))
        return;

    hidManagerStruct->managerOpen = true;
    auto lastPass = juce::Time::getMillisecondCounter();

    while (! threadShouldExit())
    {
        // A pass runs once 11 ms have gone by since the last pass ended. The check only runs
        // between slices of up to 10 ms, so a pass can come later than that. Unsigned subtraction
        // keeps the interval correct when the counter wraps.
        if (juce::Time::getMillisecondCounter() - lastPass >= HidManager::devicePassIntervalMs)
        {
            devicePass();
            lastPass = juce::Time::getMillisecondCounter();
        }

        platform->runLoopSlice (runLoopSliceMs);
    }

    // This runs on the HID thread as it exits, so listeners hear false from that thread.
    closeEverything();
}

void HidManager::timerCallback()
{
    // Stopped at once so the timer fires only once for each burst of arrivals and removals.
    stopTimer();

    const juce::ScopedLock sl (deviceLock);

    if (onDeviceListChanged)
        onDeviceListChanged();

    // Gone devices are deleted only after onDeviceListChanged returns, so the callback still finds
    // them, each with gone set.
    for (int i = devices.size(); --i >= 0;)
        if (devices.getUnchecked (i)->gone)
            devices.remove (i);
}

//==============================================================================
void HidManager::devicePass()
{
    const juce::ScopedLock sl (deviceLock);

    for (int i = devices.size(); --i >= 0;)
    {
        auto& device = *devices.getUnchecked (i);

        // A gone device was already closed and its listeners told when it was marked.
        if (device.gone)
            continue;

        switch (device.state.load())
        {
            case HidDevice::closeRequested: closeRequestedDevice (device); break;
            case HidDevice::openRequested:  openRequestedDevice (device); break;
            default: break;
        }
    }

    devicePassFinished();
}

void HidManager::closeRequestedDevice (HidDevice& device)
{
    tellAndClose (device);
    // The state becomes closed only after listeners are told and the device is closed; a request
    // made in the meantime is overwritten.
    device.state.exchange (HidDevice::closed);
}

void HidManager::tellAndClose (HidDevice& device)
{
    auto& dev = *device.hidDevStruct;
    device.tellListeners (false);
    // The report callback is replaced with null before the device closes.
    platform->registerInputReportCallback (dev.device, dev.inputReport.get(), dev.inputReportBufferSize, nullptr, nullptr);
    platform->closeDevice (dev.device);
}

void HidManager::openRequestedDevice (HidDevice& device)
{
    auto& dev = *device.hidDevStruct;

    // A ref the platform no longer knows is treated as a removal.
    if (! platform->isDevice (dev.device))
    {
        markGone (dev.device);
        return;
    }

    // A failed open leaves the state at openRequested, so the next pass tries again.
    if (! platform->openDevice (dev.device))
        return;

    const auto inputSize = platform->getMaxInputReportSize (dev.device);
    const auto outputSize = platform->getMaxOutputReportSize (dev.device);

    // Unusable sizes close the device again; the state stays openRequested, so it is retried on
    // the next pass.
    if (! isUsableReportSize (inputSize) || ! isUsableReportSize (outputSize))
    {
        platform->closeDevice (dev.device);
        return;
    }

    dev.maxInputReportSize = *inputSize;
    dev.maxOutputReportSize = *outputSize;

    // Never smaller than a whole report, whatever the device declares.
    dev.inputReportBufferSize = juce::jmax (minReportSize, *inputSize);
    // The buffer is replaced with a zeroed one of at least minReportSize bytes: a declared size of
    // 32 gives 64 bytes.
    dev.inputReport.free();
    dev.inputReport.calloc ((size_t) dev.inputReportBufferSize);

    platform->registerInputReportCallback (dev.device, dev.inputReport.get(), dev.inputReportBufferSize,
                                           HidIOAccessor::Handle_InputReportCallback, &device);
    device.tellListeners (true);

    // A close asked for while we were opening wins: the next pass closes it.
    auto expected = (int) HidDevice::openRequested;
    device.state.compare_exchange_strong (expected, HidDevice::open);
}

// Callers hold the device lock: the removal callback and openRequestedDevice, inside a device
// pass.
void HidManager::markGone (HidPlatform::DeviceRef ref)
{
    for (int i = devices.size(); --i >= 0;)
    {
        auto& device = *devices.getUnchecked (i);

        if (device.gone || device.hidDevStruct->device != ref)
            continue;

        // Marked before the listeners hear of it, so whatever they start never picks it again.
        device.gone = true;
        // Later device passes skip the device because it is gone, so closeRequested is never acted
        // on again.
        device.state.exchange (HidDevice::closeRequested);
        tellAndClose (device);
        restartDebounceTimer();
    }
}

void HidManager::closeEverything()
{
    {
        // The lock is released before the platform's manager closes.
        const juce::ScopedLock sl (deviceLock);

        for (int i = devices.size(); --i >= 0;)
        {
            auto& device = *devices.getUnchecked (i);

            if (! device.gone)
            {
                tellAndClose (device);
                device.state.exchange (HidDevice::closed);
            }
        }
    }

    platform->closeManager();
    hidManagerStruct->managerOpen = false;
}

void HidManager::restartDebounceTimer()
{
    startTimer (deviceListDebounceMs);
}
