#include "TdPluginInstance.h"

TdPluginInstance::TdPluginInstance (const BusesProperties& buses, std::unique_ptr<TdParamsManager> manager)
    : juce::AudioProcessor (buses),
      paramsManager (std::move (manager))
{
    // The manager hands them over in id order, so each host index equals its automatable id.
    for (auto& parameter : paramsManager->releaseHostParameters())
        addParameter (parameter.release());
}

TdPluginInstance::~TdPluginInstance()
{
    paramsManager.reset();
    teardownLock.reset();
}

void TdPluginInstance::lockMessageThreadForTeardown (int timeoutMs)
{
    if (teardownLock == nullptr)
        teardownLock = std::make_unique<BoundedMessageThreadLock> (timeoutMs);
}
