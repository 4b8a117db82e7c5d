#include "LinkInstance.h"
#include "sim/SimulatedHidBus.h"

#include <support/MessageFixture.h>

namespace
{
/** Two plug-in instances and two units, plugged and unplugged at random moments while both sides
    change values, on the real HID thread. Run under the sanitizers as well. */
class HardwareLinkStress : public solvanor::test::MessageFixture
{
protected:
    void runFor (int minMs, int maxMs)
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + minMs + random.nextInt (maxMs - minMs + 1);
        pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() >= until; });
    }

    /** Now and then a unit misbehaves: it takes replies late, sends random bytes, or declares an
        output report size other than its reports'. */
    SimulatedUnit::Faults randomFaults()
    {
        SimulatedUnit::Faults f;
        f.echoDelayMs = random.nextInt (3) == 0 ? 1 + random.nextInt (50) : 0;
        f.garbageValues = random.nextInt (4) == 0;
        const int outputSizes[] = { 64, 64, 8, 63, 65, 1024 };
        f.declaredOutputSize = outputSizes[random.nextInt (6)];
        return f;
    }

    juce::Random random { 20261212 };
    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
};

TEST_F (HardwareLinkStress, TwoHundredPlugCyclesWithInstancesAttachedLeaveNothingBehind)
{
    std::shared_ptr<SimulatedUnit> units[] = { std::make_shared<SimulatedUnit> (1001, 1),
                                               std::make_shared<SimulatedUnit> (1002, 1) };
    std::unique_ptr<LinkInstance> instances[] = { std::make_unique<LinkInstance>(), std::make_unique<LinkInstance>() };

    for (int i = 0; i < 2; ++i)
        instances[i]->manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn,
                                                             juce::var ((juce::int64) (1001 + i)));

    int plugs = 0;

    for (int toggle = 0; toggle < 400; ++toggle)
    {
        auto& unit = units[random.nextInt (2)];

        if (bus.isPlugged (unit))
        {
            bus.unplug (unit);
        }
        else
        {
            bus.plug (unit);
            ++plugs;
        }

        auto& instance = *instances[random.nextInt (2)];

        switch (random.nextInt (6))
        {
            case 0: instance.link.attemptConnection(); break;
            case 1: instance.manager().setParamValueInGesture (19, (float) random.nextInt (41) - 20.0f); break;
            case 2: unit->setSettingsByte (random.nextInt (2), 11, (juce::uint8) random.nextInt (251)); break;
            case 3: instance.link.resetControls(); break;
            case 4: unit->setFaults (randomFaults()); break;
            default: instance.link.revertHardwareSettings(); break;
        }

        runFor (0, random.nextInt (10) == 0 ? 60 : 5);
    }

    EXPECT_GE (plugs, 150);

    for (auto& unit : units)
        bus.unplug (unit);

    for (auto& instance : instances)
        EXPECT_TRUE (pumpUntil ([&]
        {
            return ! instance->isConnected() && instance->hidManager->getConnectionList()->isEmpty();
        }, 10000));

    // Gestures the unit's changes opened end within a second; then the instances go.
    for (auto& instance : instances)
        pumpUntil ([&] { return ! instance->hasOpenGestures(); });

    for (auto& instance : instances)
        instance.reset();

    pumpPending();
}
} // namespace
