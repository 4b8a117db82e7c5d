#include "CraftedStates.h"
#include "HugeValueStates.h"
#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include "params/SavedStateContent.h"

#include <support/JuceAssertionWatch.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

// A seeded mutation loop over states of every form: random, truncated, bit-flipped, overwritten
// and spliced bytes go through the whole reader into a live model. Under the sanitizers (the
// second test pass) it also proves that no case reads out of bounds, overflows or leaks, and in
// that debug build that no case makes JUCE assert (a JUCE call given input it does not take).
namespace
{
using namespace solvanor::test;

constexpr int numCases = 10000;

/** The fixed seed CI runs, or the one SOLVANOR_FUZZ_SEED names (a decimal number), so that
    other seeds can be tried by hand: SOLVANOR_FUZZ_SEED=120 ./solvanor_saved_state_tests */
juce::int64 fuzzSeed()
{
    if (const auto* chosen = std::getenv ("SOLVANOR_FUZZ_SEED"))
        return (juce::int64) std::strtoll (chosen, nullptr, 10);

    return 0x5017a7e;
}

// The limit is on the loading thread's CPU time, so that a loaded machine running tests in
// parallel does not count against a case; sanitized code (address or thread) runs several times
// slower. A quadratic reader took seconds on the crafted cases, far above either limit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double fuzzCaseLimitMs = 500.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double fuzzCaseLimitMs = 500.0;
#else
constexpr double fuzzCaseLimitMs = 100.0;
#endif
#else
constexpr double fuzzCaseLimitMs = 100.0;
#endif

double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

std::vector<juce::MemoryBlock> seedStates()
{
    const StateFixtures::Settings settings { { 1, 1 }, { 4, 1.5 }, { 32, (juce::int64) 42 }, { 37, 8 },
                                             { 38, 0.25 }, { 43, 0 }, { 45, juce::Array<juce::var> { 1, 2.0 } } };
    const auto value = [] (int row, int id) { return juce::var (id == 85 ? 1.0 : (double) ((row + id) % 2)); };

    std::vector<juce::MemoryBlock> seeds;
    seeds.push_back (StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 1, value, settings)));
    seeds.push_back (StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_2_0_0", 1, value, settings)));
    seeds.push_back (StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "2.5" }, { 7, "0.5" }, { 19, "0.1" } })));
    seeds.push_back (StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, value, settings))); // the full size
    return seeds;
}

juce::MemoryBlock mutate (const juce::MemoryBlock& seed, juce::Random& rng)
{
    juce::MemoryBlock bytes (seed);
    auto* data = static_cast<unsigned char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    const unsigned char interesting[] = { 0x00, 0x01, 0x04, 0x05, 0x07, 0x7f, 0x80, 0x84, 0xff };

    switch (rng.nextInt (5))
    {
        case 0: // truncated
            bytes.setSize ((size_t) rng.nextInt (size));
            break;

        case 1: // bit flips
            for (int n = 1 + rng.nextInt (8); --n >= 0;)
                data[rng.nextInt (size)] ^= (unsigned char) (1 << rng.nextInt (8));
            break;

        case 2: // bytes overwritten with values that steer counts and markers
            for (int n = 1 + rng.nextInt (4); --n >= 0;)
                data[rng.nextInt (size)] = interesting[rng.nextInt ((int) sizeof (interesting))];
            break;

        case 3: // a chunk repeated elsewhere, as a bad copy would
        {
            const auto from = rng.nextInt (size);
            const auto length = 1 + rng.nextInt (juce::jmin (64, size - from));
            const auto to = rng.nextInt (size);
            juce::MemoryBlock spliced (data, (size_t) to);
            spliced.append (data + from, (size_t) length);
            spliced.append (data + to, (size_t) (size - to));
            return spliced;
        }

        default: // random bytes, half of them behind a known root type
        {
            juce::MemoryOutputStream out;

            if (rng.nextBool())
                out.writeString (rng.nextBool() ? "SOLVANE_1_3_0" : "SOLVANE_2_0_0");

            for (int n = rng.nextInt (256); --n >= 0;)
                out.writeByte ((char) rng.nextInt (256));

            return out.getMemoryBlock();
        }
    }

    return bytes;
}

// The shapes made against the reader, at random sizes: markup that hides closing tags from a depth
// check (comments, CDATA, instructions, quoted attributes, entities) around deep nesting or around
// a valid document, and value trees with many or long property names and many children.
juce::MemoryBlock crafted (juce::Random& rng)
{
    if (rng.nextBool())
    {
        const auto shapes = CraftedStates::deepXmlShapes (1 + rng.nextInt (rng.nextBool() ? 100 : 20000));
        auto text = shapes[(size_t) rng.nextInt ((int) shapes.size())].text;

        // Half of them end in a valid document, so that a check that is fooled lets it be read.
        if (rng.nextBool())
            text = StateFixtures::oldestFormXml ({ { 19, "0.1" } }).replace ("<Preset", text.replace ("TindralEqV_0_9_0", "x") + "<Preset");

        return StateFixtures::xmlBlob (text);
    }

    switch (rng.nextInt (3))
    {
        case 0:
        {
            const auto offset = rng.nextInt (1000000);
            return CraftedStates::rootWithProperties (1 + rng.nextInt (20000), [offset] (CraftedStates::TreeWriter& w, int i) {
                w.name ("p" + juce::String (offset + i));
                w.intValue (i);
            });
        }

        case 1:
        {
            const auto length = 1 + rng.nextInt (1 << 16);
            return CraftedStates::rootWithProperties (1 + rng.nextInt (8), [length] (CraftedStates::TreeWriter& w, int i) {
                w.name (juce::String::repeatedString ("VALUE", length / 5 + 1) + juce::String (i));
                w.intValue (i);
            });
        }

        default:
        {
            CraftedStates::TreeWriter w;
            w.type (rng.nextBool() ? "SOLVANE_1_3_0" : "SOLVANE_2_0_0");
            w.count (0);
            const auto n = 1 + rng.nextInt (50000);
            w.count (n);

            for (int i = 0; i < n; ++i)
            {
                w.type (rng.nextBool() ? "SNAPSHOT" : (rng.nextBool() ? "SETTINGS" : "c" + juce::String (i)));
                w.count (0);
                w.count (0);
            }

            return w.bytes();
        }
    }
}

class SavedStateFuzz : public ProductModel
{
protected:
    // The loop stops at a case that asserts; this catches the rest.
    void TearDown() override
    {
        if (! HasFatalFailure())
        {
            EXPECT_EQ (juceAssertions.count(), 0) << "JUCE asserted; the last: " << juceAssertions.last();
        }
    }

    // What every load, whole or refused, must leave: finite values, a valid snapshot number
    // carried by every row, settings within their limits.
    void expectModelIntact()
    {
        const auto snapshot = manager.getCurrentSnapshotNumber();
        ASSERT_TRUE (snapshot >= 0 && snapshot < 32);

        for (int id = 0; id < 86; ++id)
            ASSERT_TRUE (std::isfinite (manager.getParamValue (id))) << id;

        for (const auto& row : manager.getPreset().snapshots)
        {
            ASSERT_EQ (row[85], (float) snapshot);

            for (auto v : row)
                ASSERT_TRUE (std::isfinite (v));
        }

        for (int id = 0; id < 51; ++id)
        {
            const auto value = manager.getNonAutomatableParamValue (id);
            const auto limited = SavedStateContent::limitSetting (id, value);
            ASSERT_TRUE (limited.has_value() && limited->equalsWithSameType (value)) << id << " " << value.toString();
        }
    }

    JuceAssertionWatch juceAssertions;
};
} // namespace

TEST_F (SavedStateFuzz, DamagedStatesNeverCrashHangOrLeaveTheModelBroken)
{
    const auto seeds = seedStates();
    const auto rngSeed = fuzzSeed();
    juce::Random rng (rngSeed);
    RecordProperty ("seed", juce::String (rngSeed).toStdString());
    double slowest = 0.0;

    for (int i = 0; i < numCases; ++i)
    {
        // The full-size state costs most; one case in a hundred uses it.
        const auto& seed = seeds[(size_t) (i % 100 == 0 ? 3 : rng.nextInt (3))];
        // One case in twenty is crafted rather than damaged.
        const auto bytes = i % 20 == 7 ? crafted (rng) : mutate (seed, rng);

        const auto timeLoad = [&]
        {
            const auto start = threadCpuMs();
            manager.setStateInformation (bytes.getData(), (int) bytes.getSize());
            return threadCpuMs() - start;
        };

        // A case over the limit is timed again, so that caches and memory shared with a loaded
        // machine do not count as a hang.
        auto elapsed = timeLoad();

        if (elapsed > fuzzCaseLimitMs)
            elapsed = juce::jmin (elapsed, timeLoad());

        slowest = juce::jmax (slowest, elapsed);
        ASSERT_LT (elapsed, fuzzCaseLimitMs) << "seed " << rngSeed << ", case " << i;
        ASSERT_EQ (juceAssertions.count(), 0) << "seed " << rngSeed << ", case " << i << ": " << juceAssertions.last();

        if (i % 100 == 99)
        {
            settle();
            expectModelIntact();

            if (HasFatalFailure())
                FAIL() << "seed " << rngSeed << ", after case " << i;
        }
    }

    RecordProperty ("slowestCaseMs", juce::String (slowest, 2).toStdString());
}

// One huge text or binary value where the format holds a number or a short text, or where it reads
// nothing, in a state of every form that is otherwise whole: the state is refused and changes
// nothing, while the same state with a value of a usual length loads. How fast is the benchmark's
// to show.
TEST_F (SavedStateFuzz, HugeSingleValuesRefuseTheWholeState)
{
    const auto other = seedStates()[0];

    for (const auto& c : HugeValueStates::cases())
    {
        SCOPED_TRACE (c.name);
        manager.setStateInformation (other.getData(), (int) other.getSize());
        settle();
        const auto before = capture();

        const auto huge = c.make (8 << 20);
        manager.setStateInformation (huge.getData(), (int) huge.getSize());
        settle();
        EXPECT_TRUE (capture() == before) << "refused";
        expectModelIntact();

        for (size_t n : { 3, 512 })
        {
            manager.setStateInformation (other.getData(), (int) other.getSize());
            settle();
            const auto small = c.make (n);
            manager.setStateInformation (small.getData(), (int) small.getSize());
            settle();
            EXPECT_FALSE (capture() == before) << "with a value of " << n << " bytes the state loads";
            expectModelIntact();
        }
    }
}
