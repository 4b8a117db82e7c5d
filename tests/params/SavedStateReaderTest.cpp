/*
 * Tests how the product manager of the ProductModel fixture reads saved state: current-form value
 * trees built with StateFixtures, the oldest XML form, and input that fails its checks. The
 * helpers build a 32-row tree in which each row holds snapped legal values that differ from row to
 * row, plus a list of settings. `load` serialises the tree and hands the bytes to
 * `setStateInformation`. `expectRecalled` then checks the selected snapshot, the live values and
 * the snapshot number in every row. Most tests call `settle()` after a load, so that deferred
 * recalls have landed before the checks run.
 */
#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include "params/ParamRanges.h"

#include <cmath>

namespace
{
using namespace solvanor::test;

// A legal, snapped value of an id that differs from row to row.
float legalValue (int row, int id)
{
    if (id == ParamData::eqModeParamId)
        return 2.0f; // dual mono: the channels stay as written

    const auto range = ParamRanges::getRangeForParam (id);
    // The fraction lies in 0..1 in steps of 0.01 and shifts with both row and id. For example, row
    // 5 and id 3 give (185 + 33) % 101 = 16, so the value is start + 0.16 * (end - start), then
    // snapped.
    const auto fraction = ((row * 37 + id * 11) % 101) / 100.0;
    return (float) ParamRanges::snapToLegalValue (range, range.start + fraction * (range.end - range.start));
}

StateFixtures::Settings nonDefaultSettings (juce::int64 serialNumber)
{
    // Pairs of non-automatable id and value that go into the SETTINGS child. Id 32 takes the
    // serial number passed in, which a later load can only set while no serial number is held yet.
    return { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 0.75 }, { 5, true }, { 14, 1 }, { 15, 1 }, { 32, serialNumber },
             { 33, false }, { 34, 1 }, { 35, true }, { 37, 8 }, { 38, 0.5 }, { 39, -3.0 }, { 40, -60.0 },
             { 41, true }, { 42, false }, { 43, 1 }, { 47, true } };
}

juce::ValueTree currentState (int selected, const StateFixtures::Settings& settings = {})
{
    // All 32 rows carry `selected` at id 85, and every other id carries its row's legal value. The
    // tests treat row 0's id 85 as the one that chooses the snapshot.
    return StateFixtures::tree ("SOLVANE_1_3_0", 32, [selected] (int row, int id) {
        return juce::var (id == 85 ? (double) selected : (double) legalValue (row, id));
    }, settings);
}

class SavedStateReader : public ProductModel
{
protected:
    void load (const juce::MemoryBlock& bytes)
    {
        // The bytes go in unchanged, as a host would pass them.
        manager.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    // The tree is serialised with `writeToStream` first, so every load goes through the byte
    // reader.
    void load (const juce::ValueTree& tree) { load (StateFixtures::toBytes (tree)); }

    // The snapshot is selected, its row of the fixture is live, and every row carries its number.
    void expectRecalled (int snapshot)
    {
        EXPECT_EQ (manager.getCurrentSnapshotNumber(), snapshot);
        // The live id 85 must equal the number of the selected snapshot.
        EXPECT_EQ (manager.getParamValue (85), (float) snapshot);

        // Id 0, the channel mode, is left out of this comparison; only ids 1 to 84 must match the
        // recalled row.
        for (int id = 1; id < 85; ++id)
            EXPECT_EQ (manager.getParamValue (id), legalValue (snapshot, id)) << id;

        // The selected number is written into id 85 of all 32 rows, whatever each row held before.
        for (int r = 0; r < 32; ++r)
            EXPECT_EQ (row (r, 85), (float) snapshot) << r;
    }
};
} // namespace

TEST_F (SavedStateReader, RestoresRowsRecallsTheSelectedSnapshotAndHandsOverTheSettings)
{
    // The listener is a local, so it is removed from every id at the end of the test, before it
    // goes out of scope while the fixture's manager lives on.
    RecordingListener heard;

    for (int id = 0; id < 86; ++id)
        manager.addParamListener (&heard, id, TdParamsManager::registerOnly);

    const auto settings = nonDefaultSettings (12345);
    load (currentState (5, settings));

    // The snapshot is already selected when the load returns, before any `settle()`.
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 5);

    // ASSERT stops at the first wrong cell, rather than reporting up to 32 * 85 = 2720 failures.
    for (int row = 0; row < 32; ++row)
        for (int id = 0; id < 85; ++id)
            ASSERT_EQ (this->row (row, id), legalValue (row, id)) << row << " " << id;

    for (int id = 0; id < 86; ++id)
    {
        SCOPED_TRACE (id);
        // For id 0, `legalValue` gives 2, so the live mode here comes from row 5. The load's
        // recall brings the mode with it, unlike a recall started by an edit.
        EXPECT_EQ (manager.getParamValue (id), id == 85 ? 5.0f : legalValue (5, id));
        // Each id, id 85 included, gets exactly one gesture start and one gesture end during the
        // load.
        EXPECT_EQ (heard.countGestures (id, true), 1);
        EXPECT_EQ (heard.countGestures (id, false), 1);
    }

    // The settings are in place when the load returns, and stay.
    for (const auto& [id, value] : settings)
        EXPECT_EQ (manager.getNonAutomatableParamValue (id), value) << id;

    // After the deferred work runs, the settings must still hold the loaded values; nothing left
    // pending may overwrite them.
    settle();

    for (const auto& [id, value] : settings)
        EXPECT_EQ (manager.getNonAutomatableParamValue (id), value) << id;

    // The full-recall request made by the load has ended by the time the load returns.
    EXPECT_FALSE (manager.isFullRecallRequested());

    for (int id = 0; id < 86; ++id)
        manager.removeParamListener (&heard, id);
}

TEST_F (SavedStateReader, SnapshotOutsideTheTableKeepsTheCurrentSnapshotAndNumbersEveryRowWithIt)
{
    // Snapshot 3 is selected, and settled, before any load.
    edit (85, 3.0f);
    settle();

    // Both 40 and -1 lie outside rows 0..31. Unlike a live write to id 85, which is clamped, the
    // load keeps the current snapshot 3.
    for (const double selected : { 40.0, -1.0 })
    {
        SCOPED_TRACE (selected);
        auto tree = currentState (0);
        // Only row 0's id 85 is changed; the other rows still carry 0 there and must end with 3.
        tree.getChild (0).getChild (85).setProperty ("VALUE", selected, nullptr);
        load (tree);
        settle();

        expectRecalled (3);
    }
}

TEST_F (SavedStateReader, SnapshotNumberWrittenIsTheRowThatWasRecalled)
{
    // Row 0 selects snapshot 5, whose own column disagrees: 5 is what stays selected.
    auto tree = currentState (5);
    // Row 5 claims 9 for itself. `expectRecalled` checks every row, row 5 included, for the number
    // 5.
    tree.getChild (5).getChild (85).setProperty ("VALUE", 9.0, nullptr);
    load (tree);
    settle();

    expectRecalled (5);
}

// Writing "EQ MODE" back to stereo first copies the live left channel onto the right, in the row
// being restored; the other ids must still get the state's own values.
TEST_F (SavedStateReader, ReturnToStereoKeepsTheStatesOwnChannelValues)
{
    // Dual mono (2) with the two sides set apart (5 and -5). If the stereo copy won, id 20 would
    // end up with one of these live values.
    edit (0, 2.0f);
    edit (19, 5.0f);
    edit (20, -5.0f);
    settle();

    // A single row, with defaults everywhere except ids 19 and 20, which are both 1. Its mode, 0,
    // returns the unit to stereo.
    load (StateFixtures::tree ("SOLVANE_1_3_0", 1, [] (int, int id) {
        return juce::var (id == 19 || id == 20 ? 1.0 : (double) getDefaultParamValue (id));
    }));
    settle();

    EXPECT_EQ (manager.getParamValue (0), 0.0f);
    EXPECT_EQ (manager.getParamValue (19), 1.0f);
    EXPECT_EQ (manager.getParamValue (20), 1.0f);
    // The stored row must hold the state's value as well, not the copied one.
    EXPECT_EQ (row (0, 20), 1.0f);
}

TEST_F (SavedStateReader, SerialNumberIsRestoredOnlyWhileNoneIsSet)
{
    load (currentState (0, { { 32, (juce::int64) 777 } }));
    settle();
    EXPECT_EQ (manager.getNonAutomatableParamValue (32), juce::var ((juce::int64) 777));

    // A second serial number, 888, is ignored because 777 is already set.
    load (currentState (0, { { 32, (juce::int64) 888 } }));
    settle();
    EXPECT_EQ (manager.getNonAutomatableParamValue (32), juce::var ((juce::int64) 777));
}

TEST_F (SavedStateReader, OldestFormWritesTranslatedValuesIntoTheCurrentSnapshot)
{
    struct Case
    {
        const char* mode;
        float expectedMode;
        int expectedChannel;
    };

    // Each case pairs an old mode text with the mode and the non-automatable id 1 it must become.
    // For example, "0.5" gives mode 2 with 0, while "2.5" gives mode 2 with 1.
    for (const auto& c : { Case { "0.0", 0.0f, 0 }, Case { "0.5", 2.0f, 0 }, Case { "1.0", 1.0f, 0 },
                           Case { "2.5", 2.0f, 1 }, Case { "3.0", 1.0f, 1 } })
    {
        SCOPED_TRACE (c.mode);
        // Id 1 is reset to 0 before each case, so one case's channel cannot carry into the next.
        // Snapshot 4 is selected so that the writes land in row 4.
        manager.setNonAutomatableParamValue (nullptr, 1, 0);
        edit (85, 4.0f);
        settle();

        // Old values are given only for ids 0, 19 and 44. The document also holds a preset "1"
        // with its own value for id 0, which must not be read.
        const auto blob = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, c.mode }, { 19, "0.09803922" }, { 44, "0.88627451" } }));
        // No `settle()` follows, so the translated values must be live as soon as the load
        // returns.
        load (blob);

        EXPECT_EQ (manager.getParamValue (0), c.expectedMode);
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (1), c.expectedChannel);
        EXPECT_FLOAT_EQ (manager.getParamValue (19), -10.0f);
        EXPECT_FLOAT_EQ (manager.getParamValue (44), 10.2f);
        EXPECT_EQ (manager.getParamValue (7), 10.0f); // missing: old default 0, the first step
        EXPECT_EQ (manager.getParamValue (85), 4.0f); // the snapshot is left alone
        // The translated values are stored in the current snapshot's row, row 4.
        EXPECT_FLOAT_EQ (row (4, 19), -10.0f);
    }
}

TEST_F (SavedStateReader, StateThatFailsItsChecksChangesNothing)
{
    edit (27, 4.0f);
    settle();
    // `before` records the whole state, so any change at all by the inputs below fails the
    // comparison.
    const auto before = capture();

    // A valid state whose selection (7) and settings differ from the fixture's, so any part of it
    // that got applied would show.
    const auto good = StateFixtures::toBytes (currentState (7, nonDefaultSettings (99)));
    // A root of another type, with no rows or settings.
    const auto otherRoot = StateFixtures::toBytes (juce::ValueTree ("SOLVANE_1_2_0"));
    const unsigned char spin[] = { 'S', 'O', 'L', 'V', 'A', 'N', 'E', '_', '1', '_', '3', '_', '0', 0, 4, 0xff, 0xff, 0xff, 0x7f };
    // An oldest-form document whose values element has a different name, so it holds no values for
    // the reader to find.
    const auto presetWithoutValues = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({}, "TindralEqV_0_9_0", "NoValues"));

    // Cut-off copies of the valid bytes: 1, 8, half of them, and all but the last byte.
    for (size_t n : { (size_t) 1, (size_t) 8, good.getSize() / 2, good.getSize() - 1 })
    {
        SCOPED_TRACE (n);
        manager.setStateInformation (good.getData(), (int) n);
    }

    load (otherRoot);
    load (presetWithoutValues);
    manager.setStateInformation (spin, (int) sizeof (spin));
    // A null pointer with a nonzero size, then valid data with a negative size.
    manager.setStateInformation (nullptr, 100);
    manager.setStateInformation (good.getData(), -5);
    settle();

    EXPECT_TRUE (capture() == before);
}

TEST_F (SavedStateReader, FullRecallRequestEndsWithTheLoad)
{
    // The selected snapshot is already 0: no recall follows the load.
    load (currentState (0));
    // Snapshot 0 is already selected, so no recall follows, and the request ends with the load.
    EXPECT_FALSE (manager.isFullRecallRequested());

    // A later recall keeps the live channel mode, as any recall not started by a load does.
    edit (0, 1.0f);
    edit (85, 6.0f);
    settle();
    // Row 6 holds mode 2 (from `legalValue`), but a recall started by an edit keeps the live mode
    // 1.
    EXPECT_EQ (manager.getParamValue (0), 1.0f);
}
