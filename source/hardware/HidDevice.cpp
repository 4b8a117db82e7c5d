#include "HidDevice.h"

HidDevice::HidDevice (HidManager& owner, HidPlatform::DeviceRef deviceRef)
    : manager (owner),
      hidDevStruct (std::make_unique<HidDevStruct>())
{
    hidDevStruct->device = deviceRef;
}

HidDevice::~HidDevice() = default;

void HidDevice::tellListeners (bool connected)
{
    // A listener may leave the list from inside its callback: read the count afresh each time.
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->hidConnectionCallback (connected);
}
