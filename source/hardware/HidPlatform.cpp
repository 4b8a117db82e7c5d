/*
 * Chooses the platform a new manager gets: a factory set through setFactory wins, and otherwise
 * each call makes a fresh hidraw backend.
 */
#include "HidPlatform.h"
#include "linux/HidPlatformLinux.h"

namespace
{
HidPlatform::Factory platformFactory = nullptr;
}

std::unique_ptr<HidPlatform> HidPlatform::createDefault()
{
    if (platformFactory != nullptr)
        return platformFactory();

    return std::make_unique<HidPlatformLinux>();
}

void HidPlatform::setFactory (Factory factory)
{
    platformFactory = factory;
}
