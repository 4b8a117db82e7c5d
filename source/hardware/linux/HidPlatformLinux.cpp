/*
 * Implements the HID platform on Linux over hidraw nodes, found through udev or through an
 * injected node scanner. Impl lists the matching units, each with a ref, its sysfs and device
 * paths, its open descriptor and the buffer and callback registered for its input reports.
 * openManager scans once and queues every unit found; each runLoopSlice then delivers one queued
 * arrival or waits in poll on an eventfd (signalled by wake), the udev monitor and the open nodes,
 * and handles one event. Without a monitor, the node list is rescanned at the transport's pass
 * interval instead.
 */
#include "HidPlatformLinux.h"
#include "HidRawFormat.h"
#include "../HidManager.h"

#include <libudev.h>
#include <linux/hidraw.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

struct HidPlatformLinux::Impl
{
    struct Device
    {
        // Given out from nextRef, which starts at 1, so 0 never names a listed unit.
        DeviceRef ref = 0;
        std::string syspath;
        std::string devnode;
        int fd = -1;
        // Cleared before the removed callback runs, so isDevice already reports false while the
        // transport handles the removal.
        bool present = true;

        /** The node reported an error or hung up: not polled again until it is reopened. */
        bool broken = false;

        // Kept per listed unit: a unit that is unplugged and plugged in again gets a new entry and
        // logs its first failure again.
        bool openFailureLogged = false;

        juce::uint8* buffer = nullptr;
        int bufferSize = 0;
        // Null until a buffer is registered and again once the node is closed; a unit without it
        // is never polled or read.
        ReportCallback callback = nullptr;
        void* context = nullptr;
    };

    explicit Impl (NodeScanner nodeScanner)
        : scanner (std::move (nodeScanner))
    {
        // Non-blocking: the drain in runSlice reads the counter back to zero without ever blocking
        // the HID thread.
        wakeFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    }

    ~Impl()
    {
        close();

        if (wakeFd >= 0)
            ::close (wakeFd);
    }

    bool open (juce::uint16 vendor, juce::uint16 product, DeviceCallback matchedCallback,
               DeviceCallback removedCallback, void* callbackContext)
    {
        vendorId = vendor;
        productId = product;
        matched = matchedCallback;
        removed = removedCallback;
        context = callbackContext;

        // An empty scanner selects udev; with a scanner, no udev context or monitor is made and
        // every later scan calls the scanner.
        if (! scanner)
        {
            udevContext = udev_new();

            if (udevContext == nullptr)
                return false;

            // The monitor listens before the enumeration, so that no unit slips between the two.
            // Without it (no netlink access) the nodes are enumerated again at the transport's pace.
            monitor = udev_monitor_new_from_netlink (udevContext, "udev");

            // A monitor that cannot filter or receive is dropped, and the units are then found by
            // rescan instead.
            if (monitor != nullptr
                && (udev_monitor_filter_add_match_subsystem_devtype (monitor, "hidraw", nullptr) < 0
                    || udev_monitor_enable_receiving (monitor) < 0))
            {
                udev_monitor_unref (monitor);
                monitor = nullptr;
            }
        }

        opened = true;
        // The first rescan without a monitor comes one full pass interval after this initial scan.
        lastScanMs = juce::Time::getMillisecondCounter();

        // Units present at open are only queued here; runSlice delivers them to the matched
        // callback, one per slice.
        for (const auto& node : scan())
            if (auto* device = add (node))
                pendingMatches.push_back (device->ref);

        return true;
    }

    /** The matching units' nodes present now. */
    std::vector<Node> scan()
    {
        if (scanner)
            return scanner (vendorId, productId);

        std::vector<Node> nodes;

        if (udevContext == nullptr)
            return nodes;

        if (auto* enumerate = udev_enumerate_new (udevContext))
        {
            udev_enumerate_add_match_subsystem (enumerate, "hidraw");
            udev_enumerate_scan_devices (enumerate);

            // Every hidraw node is enumerated, and nodeOf keeps only those whose parent HID device
            // matches the vendor and product.
            for (auto* entry = udev_enumerate_get_list_entry (enumerate); entry != nullptr;
                 entry = udev_list_entry_get_next (entry))
            {
                if (auto* dev = udev_device_new_from_syspath (udevContext, udev_list_entry_get_name (entry)))
                {
                    if (auto node = nodeOf (dev))
                        nodes.push_back (std::move (*node));

                    udev_device_unref (dev);
                }
            }

            udev_enumerate_unref (enumerate);
        }

        return nodes;
    }

    /** Without a monitor: the units no longer listed are removed, the new ones arrive. */
    void rescan()
    {
        const auto nodes = scan();
        // A unit counts as present while some scanned node has its sysfs path; the device node is
        // not compared.
        const auto isListed = [&nodes] (const std::string& syspath)
        {
            return std::any_of (nodes.begin(), nodes.end(), [&] (const Node& n) { return n.syspath == syspath; });
        };

        // The refs are collected first because erase changes the devices vector, which must not
        // happen while it is being iterated.
        std::vector<DeviceRef> gone;

        for (const auto& device : devices)
            if (! isListed (device->syspath))
                gone.push_back (device->ref);

        for (const auto ref : gone)
        {
            if (auto* device = find (ref))
            {
                device->present = false;
                removed (context, true, ref);
                erase (ref);
            }
        }

        // add skips units already listed, so only nodes that are new since the last scan are
        // queued as arrivals.
        for (const auto& node : nodes)
            if (auto* device = add (node))
                pendingMatches.push_back (device->ref);
    }

    // Also called by the destructor, so it must be harmless when open was never called or close
    // already ran.
    void close()
    {
        for (auto& device : devices)
            closeFd (*device);

        devices.clear();
        pendingMatches.clear();

        if (monitor != nullptr)
            udev_monitor_unref (monitor);

        if (udevContext != nullptr)
            udev_unref (udevContext);

        monitor = nullptr;
        udevContext = nullptr;
        opened = false;
    }

    Device* find (DeviceRef ref)
    {
        for (auto& device : devices)
            if (device->ref == ref)
                return device.get();

        return nullptr;
    }

    Device* findBySyspath (const std::string& syspath)
    {
        for (auto& device : devices)
            if (device->syspath == syspath)
                return device.get();

        return nullptr;
    }

    bool isUnit (udev_device* dev) const
    {
        // The hidraw node carries no ids itself; its parent in the hid subsystem has them in its
        // HID_ID property.
        auto* hid = udev_device_get_parent_with_subsystem_devtype (dev, "hid", nullptr);

        if (hid == nullptr)
            return false;

        const auto id = HidRawFormat::parseHidId (udev_device_get_property_value (hid, "HID_ID"));
        // An absent or unparsable HID_ID rejects the node.
        return id && id->vendorId == vendorId && id->productId == productId;
    }

    /** The node of a hidraw device if it belongs to a matching unit. */
    std::optional<Node> nodeOf (udev_device* dev) const
    {
        const auto* syspath = udev_device_get_syspath (dev);
        const auto* devnode = udev_device_get_devnode (dev);

        if (syspath == nullptr || devnode == nullptr || ! isUnit (dev))
            return std::nullopt;

        return Node { syspath, devnode };
    }

    /** Lists a unit's node unless it is listed already. */
    Device* add (const Node& node)
    {
        // Nodes without a path are ignored, and a unit already listed (for instance seen by both
        // the enumeration and the monitor) is not listed twice.
        if (node.syspath.empty() || node.devnode.empty() || findBySyspath (node.syspath) != nullptr)
            return nullptr;

        auto device = std::make_unique<Device>();
        device->ref = nextRef++;
        device->syspath = node.syspath;
        device->devnode = node.devnode;
        devices.push_back (std::move (device));
        return devices.back().get();
    }

    Device* addIfMatching (udev_device* dev)
    {
        const auto node = nodeOf (dev);
        return node ? add (*node) : nullptr;
    }

    void closeFd (Device& device)
    {
        if (device.fd >= 0)
            ::close (device.fd);

        device.fd = -1;
        // A closed node starts over: it is not broken and gets no reports until a callback is
        // registered again.
        device.broken = false;
        device.callback = nullptr;
    }

    void erase (DeviceRef ref)
    {
        for (auto it = devices.begin(); it != devices.end(); ++it)
        {
            if ((*it)->ref == ref)
            {
                closeFd (**it);
                // Leaving the loop at once is required, as the erase invalidates the iterator.
                devices.erase (it);
                break;
            }
        }

        // A unit that goes before its arrival was delivered never arrives.
        pendingMatches.erase (std::remove (pendingMatches.begin(), pendingMatches.end(), ref), pendingMatches.end());
    }

    std::optional<HidRawFormat::ReportSizes> readReportSizes (DeviceRef ref)
    {
        auto* device = find (ref);

        if (device == nullptr || device->fd < 0)
            return std::nullopt;

        int size = 0;

        // The size must fit the fixed value array of hidraw_report_descriptor, whose capacity is
        // HID_MAX_DESCRIPTOR_SIZE bytes.
        if (ioctl (device->fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
            return std::nullopt;

        hidraw_report_descriptor descriptor {};
        descriptor.size = (juce::uint32) size;

        if (ioctl (device->fd, HIDIOCGRDESC, &descriptor) < 0)
            return std::nullopt;

        return HidRawFormat::parseReportSizes (descriptor.value, descriptor.size);
    }

    void handleMonitorEvent()
    {
        auto* dev = udev_monitor_receive_device (monitor);

        if (dev == nullptr)
            return;

        const std::string action = udev_device_get_action (dev) != nullptr ? udev_device_get_action (dev) : "";
        const auto* syspath = udev_device_get_syspath (dev);

        if (action == "add")
        {
            // Null for units that do not match or are already listed, so these fall through to the
            // final unref without a callback.
            if (auto* device = addIfMatching (dev))
            {
                const auto ref = device->ref;
                // The udev device is released before the callback, so every path out of this
                // method releases it exactly once.
                udev_device_unref (dev);
                matched (context, true, ref);
                return;
            }
        }
        else if (action == "remove" && syspath != nullptr)
        {
            if (auto* device = findBySyspath (syspath))
            {
                const auto ref = device->ref;
                device->present = false;
                udev_device_unref (dev);
                removed (context, true, ref);
                erase (ref); // a removed unit's node is closed, whatever the transport did
                return;
            }
        }

        udev_device_unref (dev);
    }

    void handleReadable (DeviceRef ref)
    {
        auto* device = find (ref);

        if (device == nullptr || device->fd < 0 || device->callback == nullptr)
            return;

        const auto n = ::read (device->fd, readBuffer, sizeof (readBuffer));

        if (n < 0)
        {
            // The node is non-blocking: EAGAIN only means nothing is waiting and EINTR an
            // interrupted read; any other error stops the polling of this node.
            if (errno != EAGAIN && errno != EINTR)
                device->broken = true; // the unit is going; udev tells us when it has gone

            return;
        }

        const auto length = (int) n;
        // The report is read into the fixed buffer first, and only as many bytes as the registered
        // buffer holds are copied into it.
        std::memcpy (device->buffer, readBuffer, (size_t) juce::jmin (length, device->bufferSize));
        device->callback (device->context, true, ReportType::input, 0, device->buffer, length);
    }

    void runSlice (int maxMilliseconds)
    {
        if (monitor == nullptr)
        {
            const auto now = juce::Time::getMillisecondCounter();

            // The subtraction is unsigned, so the interval is still measured correctly when the
            // millisecond counter wraps.
            if (now - lastScanMs >= HidManager::devicePassIntervalMs)
            {
                lastScanMs = now;
                rescan();
            }
        }

        // Returning after each queued arrival gives the transport a turn between arrivals, and
        // poll is skipped while any remain.
        if (! pendingMatches.empty())
        {
            const auto ref = pendingMatches.front();
            pendingMatches.pop_front();
            matched (context, true, ref);
            return;
        }

        // Member vectors are reused so that a slice allocates nothing once they have grown to the
        // number of units.
        auto& fds = pollFds;
        auto& refs = pollRefs;
        fds.clear();
        refs.clear();

        fds.push_back ({ wakeFd, POLLIN, 0 });

        if (monitor != nullptr)
            fds.push_back ({ udev_monitor_get_fd (monitor), POLLIN, 0 });

        // The wake descriptor is entry 0 and the monitor, if any, entry 1; device entries start
        // here and line up with refs from index 0.
        const auto firstDevice = fds.size();

        for (auto& device : devices)
        {
            if (device->fd >= 0 && device->callback != nullptr && ! device->broken)
            {
                fds.push_back ({ device->fd, POLLIN, 0 });
                refs.push_back (device->ref);
            }
        }

        if (::poll (fds.data(), (nfds_t) fds.size(), maxMilliseconds) <= 0)
            return;

        // A wake takes precedence over any other ready descriptor in the same slice; those stay
        // ready and are handled by the next slice.
        if (fds[0].revents != 0)
        {
            juce::uint64 count = 0;
            juce::ignoreUnused (::read (wakeFd, &count, sizeof (count)));
            return;
        }

        if (monitor != nullptr && fds[1].revents != 0)
        {
            handleMonitorEvent();
            return;
        }

        for (size_t i = firstDevice; i < fds.size(); ++i)
        {
            const auto revents = fds[i].revents;

            if (revents == 0)
                continue;

            const auto ref = refs[i - firstDevice];

            // Readiness without data (an error or hang-up) marks the node broken; without this,
            // poll would report the same condition again at once on every slice.
            if ((revents & POLLIN) != 0)
                handleReadable (ref);
            else if (auto* device = find (ref))
                device->broken = true;

            // Only the first ready node is handled; the others are still ready at the next poll,
            // so the one slice stays short.
            return;
        }
    }

    juce::uint16 vendorId = 0, productId = 0;
    DeviceCallback matched = nullptr, removed = nullptr;
    void* context = nullptr;

    // Const, so the choice between scanner and udev made at construction holds for the life of the
    // object.
    const NodeScanner scanner;  // empty: udev
    bool opened = false;
    juce::uint32 lastScanMs = 0;

    int wakeFd = -1;
    udev* udevContext = nullptr;
    udev_monitor* monitor = nullptr;

    std::vector<std::unique_ptr<Device>> devices;
    std::deque<DeviceRef> pendingMatches;
    DeviceRef nextRef = 1;

    // Reused by every slice.
    std::vector<pollfd> pollFds;
    // Indexed by a device's position after firstDevice in pollFds.
    std::vector<DeviceRef> pollRefs;

    // Read and write through fixed buffers: the report path allocates nothing.
    juce::uint8 readBuffer[HidManager::maxReportSize + 1];
    // One byte more than the largest report: the read buffer takes whole reports and the write
    // buffer the framed output report.
    juce::uint8 writeBuffer[HidManager::maxReportSize + 1];
};

//==============================================================================
HidPlatformLinux::HidPlatformLinux()
    : impl (std::make_unique<Impl> (NodeScanner {}))
{
}

HidPlatformLinux::HidPlatformLinux (NodeScanner scanner)
    : impl (std::make_unique<Impl> (std::move (scanner)))
{
    // This constructor exists for an injected scanner; an empty one would quietly fall back to
    // udev.
    jassert (impl->scanner != nullptr);
}

HidPlatformLinux::~HidPlatformLinux() = default;

bool HidPlatformLinux::openManager (juce::uint16 vendorId, juce::uint16 productId,
                                    DeviceCallback matched, DeviceCallback removed, void* context)
{
    return impl->open (vendorId, productId, matched, removed, context);
}

void HidPlatformLinux::closeManager()
{
    impl->close();
}

bool HidPlatformLinux::isDevice (DeviceRef ref)
{
    auto* device = impl->find (ref);
    return device != nullptr && device->present;
}

bool HidPlatformLinux::openDevice (DeviceRef ref)
{
    auto* device = impl->find (ref);

    if (device == nullptr || ! device->present)
        return false;

    // Opening twice keeps the descriptor that is already open.
    if (device->fd >= 0)
        return true;

    device->fd = ::open (device->devnode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    if (device->fd < 0)
    {
        // Failing opens are retried by the transport, so only the first failure per unit is
        // logged.
        if (! device->openFailureLogged)
        {
            device->openFailureLogged = true;
            const auto reason = juce::String (std::strerror (errno));
            juce::Logger::writeToLog ("TD Solvane at " + juce::String (device->devnode) + " cannot be opened ("
                                      + reason + "); retrying. Is the udev rule 70-td-solvane.rules installed?");
        }

        return false;
    }

    // A fresh descriptor is polled again even if the previous one had failed.
    device->broken = false;
    return true;
}

void HidPlatformLinux::closeDevice (DeviceRef ref)
{
    if (auto* device = impl->find (ref))
        impl->closeFd (*device);
}

std::optional<int> HidPlatformLinux::getMaxInputReportSize (DeviceRef ref)
{
    if (const auto sizes = impl->readReportSizes (ref))
        return sizes->maxInputReportSize;

    return std::nullopt;
}

std::optional<int> HidPlatformLinux::getMaxOutputReportSize (DeviceRef ref)
{
    if (const auto sizes = impl->readReportSizes (ref))
        return sizes->maxOutputReportSize;

    return std::nullopt;
}

void HidPlatformLinux::registerInputReportCallback (DeviceRef ref, juce::uint8* buffer, int bufferSize,
                                                    ReportCallback callback, void* context)
{
    if (auto* device = impl->find (ref))
    {
        device->buffer = buffer;
        device->bufferSize = bufferSize;
        // Without a buffer there is nowhere to copy reports, so the callback is dropped and the
        // node is not polled.
        device->callback = buffer != nullptr ? callback : nullptr;
        device->context = context;
    }
}

bool HidPlatformLinux::setReport (DeviceRef ref, ReportType type, int reportId, const juce::uint8* data, int length)
{
    auto* device = impl->find (ref);

    // Only output reports are supported here; other types, unknown refs and closed nodes fail.
    if (device == nullptr || device->fd < 0 || type != ReportType::output)
        return false;

    const auto size = HidRawFormat::frameOutputReport (reportId, data, length, impl->writeBuffer,
                                                       (int) sizeof (impl->writeBuffer));

    // A short or failed write counts as a failure, as does a report the framing could not fit into
    // the write buffer.
    return size > 0 && ::write (device->fd, impl->writeBuffer, (size_t) size) == size;
}

void HidPlatformLinux::runLoopSlice (int maxMilliseconds)
{
    // Before openManager or after closeManager there are no units to watch, but a wake must still
    // end the wait early.
    if (! impl->opened)
    {
        // No manager: just wait to be woken.
        pollfd fd { impl->wakeFd, POLLIN, 0 };

        if (::poll (&fd, 1, maxMilliseconds) > 0)
        {
            juce::uint64 count = 0;
            juce::ignoreUnused (::read (impl->wakeFd, &count, sizeof (count)));
        }

        return;
    }

    impl->runSlice (maxMilliseconds);
}

void HidPlatformLinux::wake()
{
    const juce::uint64 one = 1;
    // Adding 1 to the eventfd counter makes it readable, ending the poll in the current or the
    // next slice.
    juce::ignoreUnused (::write (impl->wakeFd, &one, sizeof (one)));
}
