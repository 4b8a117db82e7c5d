/*
 * Checks the bytes SolvaneStateWriter produces for a ProductModel fixture. The helpers below write
 * the manager into a memory block and read it back with juce::ValueTree::readFromStream, and each
 * test then inspects the tree. The expected layout is a root of type SOLVANE_1_3_0 with 32
 * SNAPSHOT rows of 86 PARAM entries, followed by one SETTINGS child holding NA_PARAM entries for
 * the ids in persistedIds. Other tests pin that writing replaces the buffer and repeats exactly,
 * that values keep their types, that BoundedValueTreeReader agrees with JUCE, and that a round
 * trip into a fresh processor loses nothing.
 */
#include "params/ProductModelFixture.h"
#include "params/StateFixtures.h"

#include "params/BoundedValueTreeReader.h"
#include "params/ParamRanges.h"
#include "processor/SolvaneStateWriter.h"

namespace
{
using namespace solvanor::test;

// The non-automatable ids expected in SETTINGS, in written order; position i here is child i of
// SETTINGS, so id 2 is child 1 and id 32 is child 7.
constexpr int persistedIds[] = { 1, 2, 3, 4, 5, 14, 15, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 47 };

// Writes into a new empty block, so the result depends only on the manager and not on earlier
// buffer contents.
juce::MemoryBlock written (const SolvaneParamsManager& manager)
{
    juce::MemoryBlock block;
    SolvaneStateWriter::write (manager, block);
    return block;
}

juce::ValueTree readWithJuce (const juce::MemoryBlock& bytes)
{
    // The false flag lets the stream read the block in place without keeping a copy; the block
    // outlives the stream within this call.
    juce::MemoryInputStream in (bytes, false);
    return juce::ValueTree::readFromStream (in);
}

using StateWriter = ProductModel;
} // namespace

TEST_F (StateWriter, FreshModelWritesItsDefaultsInTheFormat)
{
    const auto tree = readWithJuce (written (manager));

    // 33 children means the 32 snapshot rows first and the settings node last, and the root itself
    // carries no properties.
    ASSERT_TRUE (tree.hasType ("SOLVANE_1_3_0"));
    EXPECT_EQ (tree.getNumProperties(), 0);
    ASSERT_EQ (tree.getNumChildren(), 33);

    for (int s = 0; s < 32; ++s)
    {
        const auto snapshot = tree.getChild (s);
        ASSERT_TRUE (snapshot.hasType ("SNAPSHOT"));
        // A row's only property is its index, which must be stored as an int; equalsWithSameType
        // would fail on a double 5.0.
        ASSERT_EQ (snapshot.getNumProperties(), 1);
        EXPECT_TRUE (snapshot["SNAP_NO"].equalsWithSameType (s));
        ASSERT_EQ (snapshot.getNumChildren(), 86);

        for (int id = 0; id < 86; ++id)
        {
            const auto param = snapshot.getChild (id);
            ASSERT_TRUE (param.hasType ("PARAM"));
            // The order NAME, PARAM_ID, VALUE is checked by position, not only the set of names.
            ASSERT_EQ (param.getNumProperties(), 3);
            EXPECT_EQ (param.getPropertyName (0).toString(), "NAME");
            EXPECT_EQ (param.getPropertyName (1).toString(), "PARAM_ID");
            EXPECT_EQ (param.getPropertyName (2).toString(), "VALUE");
            EXPECT_TRUE (param["NAME"].equalsWithSameType (juce::String (ParamData::paramName[(size_t) id])));
            EXPECT_TRUE (param["PARAM_ID"].equalsWithSameType (id));
            // VALUE must be a double equal to the float default widened; streaming s and id names
            // the failing cell.
            EXPECT_TRUE (param["VALUE"].equalsWithSameType ((double) getDefaultParamValue (id))) << s << " " << id;
        }
    }

    EXPECT_EQ (tree.getChild (0).getChild (4)["NAME"].toString(), "OUT LEVEL R");

    const auto settings = tree.getChild (32);
    ASSERT_TRUE (settings.hasType ("SETTINGS"));
    ASSERT_EQ (settings.getNumChildren(), (int) std::size (persistedIds));

    for (int i = 0; i < settings.getNumChildren(); ++i)
    {
        const auto entry = settings.getChild (i);
        const auto id = persistedIds[i];
        SCOPED_TRACE (id);
        ASSERT_TRUE (entry.hasType ("NA_PARAM"));
        EXPECT_EQ (entry.getPropertyName (0).toString(), "NAME");
        EXPECT_EQ (entry.getPropertyName (1).toString(), "PARAM_ID");
        EXPECT_EQ (entry.getPropertyName (2).toString(), "VALUE");
        // Names come from naParamName indexed by the id itself, not by the entry's position in
        // SETTINGS.
        EXPECT_TRUE (entry["NAME"].equalsWithSameType (juce::String (ParamData::naParamName[(size_t) id])));
        EXPECT_TRUE (entry["PARAM_ID"].equalsWithSameType (id));
        // The var type must match the manager's own value exactly, not merely compare equal.
        EXPECT_TRUE (entry["VALUE"].equalsWithSameType (manager.getNonAutomatableParamValue (id)));
    }
}

TEST_F (StateWriter, ChangeInOneSnapshotShowsOnlyInItsRowAndEveryRowCarriesTheSelection)
{
    // Parameter 85 selects the snapshot: after it is set to 5 and settled, the edit to 27 must
    // land only in row 5, while every row records 85 as 5.0.
    edit (85, 5.0f);
    settle();
    edit (27, 4.0f);

    const auto tree = readWithJuce (written (manager));

    for (int s = 0; s < 32; ++s)
    {
        const auto snapshot = tree.getChild (s);
        EXPECT_EQ ((double) snapshot.getChild (27)["VALUE"], s == 5 ? 4.0 : 0.0) << s;
        EXPECT_EQ ((double) snapshot.getChild (85)["VALUE"], 5.0) << s;
    }
}

TEST_F (StateWriter, ReplacesTheBufferAndWritesTheSameBytesTwice)
{
    // A 1 MiB block of 0xab bytes: if write appended or overwrote only a prefix, the block would
    // differ from a fresh write in size or content.
    juce::MemoryBlock block (1 << 20, true);
    block.fillWith (0xab);
    SolvaneStateWriter::write (manager, block);

    const auto fresh = written (manager);
    EXPECT_EQ (block, fresh);

    juce::MemoryOutputStream out;
    // Streaming createTree directly must give the same size, tying write to the tree that
    // createTree builds.
    SolvaneStateWriter::createTree (manager).writeToStream (out);
    EXPECT_EQ (out.getDataSize(), fresh.getSize());
}

TEST_F (StateWriter, ValuesKeepTheirOwnTypesAndWidenExactly)
{
    manager.setNonAutomatableParamValue (nullptr, 2, 1);      // "CHANNEL FOCUS", a double by default
    // 1234567890123 does not fit in 32 bits, so this value only survives if it is kept as an
    // int64.
    manager.setNonAutomatableParamValue (nullptr, 32, (juce::int64) 1234567890123LL);
    edit (19, 1.3f);                                         // not a double once made float

    const auto tree = readWithJuce (written (manager));
    const auto settings = tree.getChild (32);
    // Child 1 is id 2 and child 7 is id 32 (see persistedIds); each must keep its int or int64
    // type.
    EXPECT_TRUE (settings.getChild (1)["VALUE"].equalsWithSameType (1));
    EXPECT_TRUE (settings.getChild (7)["VALUE"].equalsWithSameType ((juce::int64) 1234567890123LL));
    // 1.3f widens to 1.2999999523..., so the expected value is the manager's float widened to
    // double, not the literal 1.3.
    EXPECT_EQ ((double) tree.getChild (0).getChild (19)["VALUE"], (double) manager.getParamValue (19));
}

TEST_F (StateWriter, OurReaderReadsTheBytesAsJuceDoes)
{
    const auto bytes = written (manager);
    // The list of allowed root types limits what our reader accepts; for these bytes it must build
    // a tree equivalent to JUCE's reading.
    const auto ours = BoundedValueTreeReader::read (bytes.getData(), bytes.getSize(), { "SOLVANE_1_3_0" });
    ASSERT_TRUE (ours.isValid());
    EXPECT_TRUE (ours.isEquivalentTo (readWithJuce (bytes)));
}

// A model driven through snapshots, edits in both channel modes and settings, written and read
// back into a fresh instance, gives the same rows, live values and persisted settings.
TEST_F (StateWriter, RoundTripIntoAFreshInstanceRestoresEverything)
{
    // The fixed seed makes the 300 random steps repeatable, so a failure reproduces.
    juce::Random rng (20261212);

    for (int step = 0; step < 300; ++step)
    {
        const auto id = rng.nextInt (86);

        // Drawing id 85 switches to a snapshot in 0..31 and settles it, so the edits that follow
        // go to that row.
        if (id == 85)
        {
            edit (85, (float) rng.nextInt (32));
            settle();
            continue;
        }

        const auto range = ParamRanges::getRangeForParam (id);
        // Other ids get a uniform value inside their range, for example range 0..10 with a draw of
        // 0.25 gives 2.5; settling only every 20th step leaves some edits unsettled.
        edit (id, (float) (range.start + rng.nextDouble() * (range.end - range.start)));

        if (step % 20 == 0)
            settle();
    }

    // Int, int64, double, negative double and bool values, so the round trip is checked for each
    // var type.
    const std::pair<int, juce::var> settings[] = { { 1, 1 }, { 2, 1 }, { 4, 0.75 }, { 5, true }, { 14, 1 }, { 32, (juce::int64) 31337 },
                                                   { 33, false }, { 37, 7 }, { 38, 0.3 }, { 39, 2.5 }, { 40, -75.0 }, { 43, 3 }, { 47, true } };

    for (const auto& [id, value] : settings)
        manager.setNonAutomatableParamValue (nullptr, id, value);

    settle();
    const auto bytes = written (manager);

    ParamsTestProcessor other;
    auto& fresh = other.getManager();
    // Restores through the host's state entry point from the bytes written above.
    fresh.setStateInformation (bytes.getData(), (int) bytes.getSize());
    settle();

    EXPECT_EQ (fresh.getCurrentSnapshotNumber(), manager.getCurrentSnapshotNumber());
    EXPECT_TRUE (fresh.getPreset().snapshots == manager.getPreset().snapshots);

    for (int id = 0; id < 86; ++id)
        EXPECT_EQ (fresh.getParamValue (id), manager.getParamValue (id)) << id;

    for (auto id : persistedIds)
        EXPECT_TRUE (fresh.getNonAutomatableParamValue (id).equalsWithSameType (manager.getNonAutomatableParamValue (id))) << id;

    // Writing the restored instance must yield identical bytes, so reading back keeps everything
    // the writer emits.
    EXPECT_EQ (written (fresh), bytes);
}
