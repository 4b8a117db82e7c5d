#include <hardware/SolvaneHidManager.h>
#include <hardware/linux/HidPlatformLinux.h>
#include <support/MessageFixture.h>

namespace
{
using solvanor::test::MessageFixture;

class HidrawBackend : public MessageFixture
{
};

// No TD Solvane is attached where the tests run: the backend starts, finds nothing and stops.
TEST_F (HidrawBackend, StartsAndStopsWithNoUnitPresent)
{
    auto manager = std::make_unique<SolvaneHidManager> (std::make_unique<HidPlatformLinux>());
    pumpUntil ([] { return false; }, 200);

    EXPECT_TRUE (manager->connections.isEmpty());
    EXPECT_TRUE (manager->getConnectionList()->isEmpty());

    const auto before = juce::Time::getMillisecondCounterHiRes();
    manager.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "the HID thread is woken to stop";
}

TEST_F (HidrawBackend, IsWhatTheProductUses)
{
    EXPECT_NE (dynamic_cast<HidPlatformLinux*> (HidPlatform::createDefault().get()), nullptr);
}
} // namespace
