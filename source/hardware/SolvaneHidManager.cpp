#include "SolvaneHidManager.h"
#include "HidMainFrame.h"

#include <utility>

namespace
{
/** Guards the user count together with the creation and deletion of the shared manager. */
juce::CriticalSection& usersLock()
{
    static juce::CriticalSection lock;
    return lock;
}

bool hasPassed (juce::uint32 time, juce::uint32 now)
{
    return (juce::int32) (now - time) >= 0;
}
} // namespace

juce::SingletonHolder<SolvaneHidManager, juce::CriticalSection, false> SolvaneHidManager::singletonHolder;

SolvaneHidManager::SolvaneHidManager()
    : SolvaneHidManager (HidPlatform::createDefault())
{
}

SolvaneHidManager::SolvaneHidManager (std::unique_ptr<HidPlatform> platform)
    : HidManager (std::move (platform))
{
    onDeviceListChanged = [this] { reconcile(); };
    start (vendorId, productId);
}

SolvaneHidManager::~SolvaneHidManager()
{
    // The thread's exit tells every listener false, us included: stop it while we are whole. Then nothing of ours
    // runs on the message thread any more (the last user may go on a host's thread, without it).
    stopHidThread();
    stopTimer();
    cancelPendingUpdate();
    singletonHolder.clear (this);
    connectionListListeners.clear();

    {
        const juce::ScopedLock sl (getDeviceLock());

        for (int i = connections.size(); --i >= 0;)
            connections.remove (i);
    }

    cancelPendingUpdate();
}

//==============================================================================
SolvaneHidManager* SolvaneHidManager::addUser()
{
    const juce::ScopedLock sl (usersLock());
    auto* manager = singletonHolder.get();

    if (manager != nullptr)
        ++manager->users;

    return manager;
}

void SolvaneHidManager::removeUser()
{
    const juce::ScopedLock sl (usersLock());
    auto* manager = singletonHolder.instance.load();

    if (manager == nullptr)
        return;

    if (--manager->users <= 0)
        singletonHolder.deleteInstance();
}

//==============================================================================
void SolvaneHidManager::reconcile()
{
    const juce::ScopedLock sl (getDeviceLock());
    bool appended = false;

    for (auto* connection : connections)
        connection->unseen = true;

    for (auto* device : devices)
    {
        if (device->gone)
            continue;

        bool found = false;

        for (auto* connection : connections)
        {
            if (connection->device == device)
            {
                connection->unseen = false;
                found = true;
            }
        }

        if (! found)
        {
            auto* connection = connections.add (new Connection());
            connection->device = device;
            appended = true;
            triggerAsyncUpdate();
        }
    }

    for (int i = connections.size(); --i >= 0;)
    {
        if (connections.getUnchecked (i)->unseen)
        {
            connections.remove (i);
            triggerAsyncUpdate();
        }
    }

    if (appended)
        checkSerialNumbers();
}

std::unique_ptr<juce::OwnedArray<SolvaneHidManager::ConnectionStatus>> SolvaneHidManager::getConnectionList()
{
    const juce::ScopedLock sl (getDeviceLock());
    auto list = std::make_unique<juce::OwnedArray<ConnectionStatus>>();

    for (auto* connection : connections)
    {
        auto* status = list->add (new ConnectionStatus());
        status->serialNumber = connection->device->serialNumber.load();
        status->owner = connection->owner.load();
        status->probeFailed = connection->probeFailed;

        switch (connection->device->state.load())
        {
            case HidDevice::closed: status->status = ConnectionStatus::free; break;
            case HidDevice::open:   status->status = ConnectionStatus::inUse; break;
            default:                status->status = ConnectionStatus::busy; break;
        }

        // A unit under the probe is not in anyone's use: it will be free in a moment.
        if (status->owner == this)
            status->status = ConnectionStatus::busy;
    }

    return list;
}

void SolvaneHidManager::attach (Connection* connection, HidDevice::Listener* bridge)
{
    if (connection == nullptr || bridge == nullptr)
        return;

    {
        const juce::ScopedLock sl (getDeviceLock());
        auto& device = *connection->device;

        // Unplugged since the caller looked: the bridge hears what it would have heard had it
        // been attached a moment earlier, rather than waiting for a unit that will never open.
        if (device.gone)
        {
            bridge->hidConnectionCallback (false);
            return;
        }

        device.state.exchange (HidDevice::openRequested);
        device.listeners.addIfNotAlreadyThere (bridge);
        connection->owner = bridge;
    }

    wakeHidThread();
    triggerAsyncUpdate();
}

void SolvaneHidManager::disconnect (HidDevice::Listener* bridge)
{
    {
        // Held throughout: no report dispatch or device pass can be calling the bridge meanwhile,
        // and none will after it has left the listeners.
        const juce::ScopedLock sl (getDeviceLock());
        auto* connection = findOwnedBy (bridge);

        if (connection == nullptr)
            return;

        auto& device = *connection->device;
        const auto state = device.state.load();

        // A unit still waiting to open is closed too, rather than opened later for nobody.
        if (state == HidDevice::open || state == HidDevice::openRequested)
            device.state.exchange (HidDevice::closeRequested);

        bridge->hidConnectionCallback (false);
        device.listeners.removeAllInstancesOf (bridge);
        connection->owner = nullptr;
    }

    wakeHidThread();
    triggerAsyncUpdate();
}

//==============================================================================
void SolvaneHidManager::checkSerialNumbers()
{
    const juce::ScopedLock sl (getDeviceLock());

    // One probe at a time: the status report names no device, so two at once could swap numbers.
    if (findOwnedBy (this) != nullptr)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    for (auto* connection : connections)
    {
        auto& device = *connection->device;

        if (device.gone || device.serialNumber.load() >= 0 || device.state.load() != HidDevice::closed)
            continue;

        if (connection->probeFailed && ! hasPassed (connection->probeRetryTime, now))
            continue;

        startProbe (*connection);
        return;
    }
}

void SolvaneHidManager::startProbe (Connection& connection)
{
    auto& device = *connection.device;
    device.state.exchange (HidDevice::openRequested);
    device.listeners.addIfNotAlreadyThere (this);
    connection.owner = this;
    connection.probeStartTime = juce::Time::getMillisecondCounter();
    wakeHidThread();
}

void SolvaneHidManager::endProbe (Connection& connection, bool failed)
{
    auto& device = *connection.device;
    device.listeners.removeAllInstancesOf (this);

    if (! device.gone)
        device.state.exchange (HidDevice::closeRequested);

    connection.owner = nullptr;
    connection.probeFailed = failed;
    connection.probeRetryTime = juce::Time::getMillisecondCounter() + probeRetryDelayMs;
}

void SolvaneHidManager::hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength)
{
    juce::ignoreUnused (reply, replyLength);

    const auto* bytes = reinterpret_cast<const juce::uint8*> (report);

    if (length < HidReport::size || HidReport::getType (bytes) != HidReport::mainFrame)
        return;

    const juce::ScopedLock sl (getDeviceLock());
    auto* connection = findOwnedBy (this);

    if (connection == nullptr)
        return;

    const auto serialNumber = HidMainFrame::readSerialNumber (bytes);
    connection->device->serialNumber = serialNumber;
    endProbe (*connection, serialNumber < 0);
    checkSerialNumbers();
    triggerAsyncUpdate();
}

void SolvaneHidManager::hidConnectionCallback (bool connected)
{
    if (connected)
        return;

    const juce::ScopedLock sl (getDeviceLock());

    if (auto* connection = findOwnedBy (this))
    {
        endProbe (*connection, true);

        if (! threadShouldExit())
            checkSerialNumbers();

        triggerAsyncUpdate();
    }
}

void SolvaneHidManager::devicePassFinished()
{
    // Device lock held by the pass. A unit the pass opened or closed (after a probe, for a bridge or without one) is
    // listed in use or free from now on: whoever shows the list hears of it.
    auto stateChanged = false;

    for (auto* connection : connections)
        if (const auto state = connection->device->state.load(); std::exchange (connection->stateTold, state) != state)
            stateChanged = true;

    if (stateChanged)
        triggerAsyncUpdate();

    if (auto* connection = findOwnedBy (this))
    {
        if (hasPassed (connection->probeStartTime + probeTimeoutMs, juce::Time::getMillisecondCounter()))
        {
            endProbe (*connection, true);
            triggerAsyncUpdate();
        }
        else
        {
            return;
        }
    }

    // Units whose probe failed are tried again once their delay has passed.
    checkSerialNumbers();
}

void SolvaneHidManager::handleAsyncUpdate()
{
    for (int i = 0; i < connectionListListeners.size(); ++i)
        connectionListListeners.getUnchecked (i)->connectionListChanged();
}

SolvaneHidManager::Connection* SolvaneHidManager::findOwnedBy (HidDevice::Listener* owner) const
{
    for (auto* connection : connections)
        if (connection->owner.load() == owner)
            return connection;

    return nullptr;
}
