#pragma once

#include <hardware/HidDevice.h>

#include <atomic>
#include <thread>

/** A device listener for tests, standing where a device bridge would: counts what it hears and,
    if asked, answers each report. Called on the HID thread; read from the test thread. */
class RecordingListener : public HidDevice::Listener
{
public:
    void hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength) override
    {
        inCallback = true;
        lastLength = length;
        lastType = (juce::uint8) report[0] & 0x0f;
        ++reports;

        if (replyWith > 0)
        {
            std::memset (reply, replyByte, (size_t) replyWith);
            replyLength = replyWith;
        }
        else if (replyWith == 0)
        {
            replyLength = 0;
        }

        if (callbackDelayMs > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (callbackDelayMs.load()));

        inCallback = false;
    }

    void hidReplyNotWritten() override { ++notWritten; }

    void hidConnectionCallback (bool connected) override
    {
        if (connected)
            ++connects;
        else
            ++disconnects;

        lastConnected = connected;
    }

    std::atomic<int> reports { 0 }, connects { 0 }, disconnects { 0 }, notWritten { 0 };
    std::atomic<int> lastLength { 0 }, lastType { -1 };
    std::atomic<bool> lastConnected { false }, inCallback { false };

    /** Above 0: reply with this many bytes of replyByte; 0: set the length to 0; below 0 (the
        default): leave the reply alone. */
    std::atomic<int> replyWith { -1 };
    std::atomic<int> replyByte { 0 };
    std::atomic<int> callbackDelayMs { 0 };
};
