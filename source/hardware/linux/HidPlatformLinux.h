#pragma once

#include "../HidPlatform.h"

/** The HID platform on Linux: libudev enumerates the hidraw nodes of matching units and reports
    their arrival and removal; each unit is a /dev/hidraw* node opened read-write, non-exclusively.
    Report sizes come from the report descriptor; output reports are written with the report
    number 0 in front.

    A unit that cannot be opened (usually for lack of permission: see 70-td-solvane.rules) is
    tried again whenever the transport asks, and logged once per unit.

    Threads: as HidPlatform (HID thread, wake() from any thread). */
class HidPlatformLinux : public HidPlatform
{
public:
    HidPlatformLinux();
    ~HidPlatformLinux() override;

    bool openManager (juce::uint16 vendorId, juce::uint16 productId,
                      DeviceCallback matched, DeviceCallback removed, void* context) override;
    void closeManager() override;
    bool isDevice (DeviceRef device) override;
    bool openDevice (DeviceRef device) override;
    void closeDevice (DeviceRef device) override;
    std::optional<int> getMaxInputReportSize (DeviceRef device) override;
    std::optional<int> getMaxOutputReportSize (DeviceRef device) override;
    void registerInputReportCallback (DeviceRef device, juce::uint8* buffer, int bufferSize,
                                      ReportCallback callback, void* context) override;
    bool setReport (DeviceRef device, ReportType type, int reportId,
                    const juce::uint8* data, int length) override;
    void runLoopSlice (int maxMilliseconds) override;
    void wake() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HidPlatformLinux)
};
