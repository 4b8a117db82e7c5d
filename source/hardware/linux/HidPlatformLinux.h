#pragma once

#include "../HidPlatform.h"

#include <functional>
#include <string>
#include <vector>

/** The HID platform on Linux: libudev enumerates the hidraw nodes of matching units and reports
    their arrival and removal; each unit is a /dev/hidraw* node opened read-write, non-exclusively.
    Report sizes come from the report descriptor; output reports are written with the report
    number 0 in front.

    Where the udev monitor cannot be had (no netlink access, as in some sandboxes and containers),
    the hidraw nodes are enumerated again at the transport's pace instead: a unit that has gone
    from the list, or whose node has hung up, is reported removed, and a new one arrives, so
    unplugging and replugging work the same.

    A unit that cannot be opened (usually for lack of permission: see 70-td-solvane.rules) is
    tried again whenever the transport asks, and logged once per unit.

    Threads: as HidPlatform (HID thread, wake() from any thread). */
class HidPlatformLinux : public HidPlatform
{
public:
    /** A hidraw node of a matching unit. */
    struct Node
    {
        std::string syspath;  ///< names the node for as long as it exists
        std::string devnode;  ///< the file to open, /dev/hidraw*
    };

    /** Lists the hidraw nodes of the units with these ids that are present now. */
    using NodeScanner = std::function<std::vector<Node> (juce::uint16 vendorId, juce::uint16 productId)>;

    /** udev: the monitor reports arrival and removal, or re-enumeration where it is unavailable. */
    HidPlatformLinux();

    /** No udev: units are found only by enumerating them with scanner, at the transport's pace,
        as when the monitor is unavailable. For tests of that path. */
    explicit HidPlatformLinux (NodeScanner scanner);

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
