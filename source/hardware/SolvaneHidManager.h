#pragma once

#include "HidManager.h"

/** The one connection manager of the process, shared by every plug-in instance. It runs the HID
    transport for the TD Solvane (vendor 0x04D8, product 0xF044) and keeps the connection list: one
    entry per matched unit with the listener that owns it (a device bridge, the manager itself while
    it reads the unit's serial number, or nobody). It probes the serial number of every new unit,
    one unit at a time, hands units to bridges and takes them back, and tells its connection-list
    listeners on the message thread whenever the list changes.

    Threads: construction, destruction, reconciliation, getConnectionList, attach, disconnect and
    handleAsyncUpdate on the message thread; the probe's callbacks on the HID thread. The
    connection list is changed only on the message thread, under the transport's device lock, so
    the message thread may read it (and each connection's device) without the lock; the HID thread
    reads it only under the lock. A connection's owner is atomic. Once disconnect returns, the
    bridge gets no further callback. */
class SolvaneHidManager : private HidManager,
                          public HidDevice::Listener,
                          public juce::AsyncUpdater
{
public:
    static constexpr juce::uint16 vendorId = 0x04D8;
    static constexpr juce::uint16 productId = 0xF044;

    /** A unit that has not sent its serial number within this time is given up for now. */
    static constexpr juce::uint32 probeTimeoutMs = 2000;

    /** A unit whose probe failed (no answer, or an unreadable number) waits this long before it is
        probed again, so that the others go first. */
    static constexpr juce::uint32 probeRetryDelayMs = 1000;

    /** One entry of the connection list. */
    struct Connection
    {
        /** Not owned; valid for as long as the connection is listed. */
        HidDevice* device = nullptr;

        /** Who owns the unit: a bridge, this manager while probing, or null when free. */
        std::atomic<HidDevice::Listener*> owner { nullptr };

        /** Used only during reconciliation. */
        bool unseen = false;

        /** Probe bookkeeping (device lock held). */
        juce::uint32 probeStartTime = 0;
        juce::uint32 probeRetryTime = 0;
        bool probeFailed = false;

        /** The device state the listeners were last told of, as of the end of a device pass (device lock held). */
        int stateTold = -1;
    };

    /** One entry of the snapshot that getConnectionList() returns. */
    struct ConnectionStatus
    {
        enum
        {
            busy = 0,
            inUse = 1,
            free = 2
        };

        juce::int64 serialNumber = -1;
        int status = busy;
        HidDevice::Listener* owner = nullptr;
        bool probeFailed = false;   ///< its last probe read no serial number (it is probed again later)
    };

    /** Told on the message thread when the list, an owner, a serial number or whether a unit is open has changed. */
    class ConnectionListListener
    {
    public:
        virtual ~ConnectionListListener() = default;
        virtual void connectionListChanged() = 0;
    };

    /** With the platform from HidPlatform::createDefault(). */
    SolvaneHidManager();
    explicit SolvaneHidManager (std::unique_ptr<HidPlatform> platform);
    ~SolvaneHidManager() override;

    /** A snapshot of the connection list, in list order. */
    std::unique_ptr<juce::OwnedArray<ConnectionStatus>> getConnectionList();

    /** Hands the connection's unit to a bridge: the HID thread opens it and the bridge hears
        hidConnectionCallback (true). A unit unplugged meanwhile is not handed over: the bridge
        hears hidConnectionCallback (false) at once. */
    void attach (Connection* connection, HidDevice::Listener* bridge);

    /** Takes the unit back from a bridge, which hears hidConnectionCallback (false) on this
        thread. A unit still opening is closed as well. Does nothing if the bridge owns no unit. */
    void disconnect (HidDevice::Listener* bridge);

    /** Starts the probe of the next unit whose serial number has not been read, unless one is
        being probed. Any thread. */
    void checkSerialNumbers();

    /** The probe's side, on the HID thread. */
    void hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength) override;
    void hidConnectionCallback (bool connected) override;

    /** Tells every connection-list listener, in list order. */
    void handleAsyncUpdate() override;

    //==============================================================================
    /** The shared instance. get() creates it on first use; users must go through addUser() and
        removeUser(), which count them under one lock. */
    static juce::SingletonHolder<SolvaneHidManager, juce::CriticalSection, false> singletonHolder;

    /** Returns the shared manager, creating it if needed, and counts one more user. */
    static SolvaneHidManager* addUser();

    /** Counts one user less; the last one deletes the shared manager. */
    static void removeUser();

    //==============================================================================
    /** The connection list. Changed on the message thread only, with the device lock held. */
    juce::OwnedArray<Connection> connections;

    /** Not owned; message thread only. */
    juce::Array<ConnectionListListener*> connectionListListeners;

    /** The number of plug-in instances holding the shared manager (see addUser). */
    int users = 0;

private:
    void reconcile();
    void startProbe (Connection& connection);
    void endProbe (Connection& connection, bool failed);
    Connection* findOwnedBy (HidDevice::Listener* owner) const;
    void devicePassFinished() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneHidManager)
};
