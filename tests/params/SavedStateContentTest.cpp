/*
 * Tests for SavedStateContent::read and limitSetting, which turn saved bytes into a snapshot
 * table, settings and a detected form. Each read starts from a table filled with a marker value,
 * so a test can tell the cells the reader wrote from the cells it left alone. The cases cover the
 * current SOLVANE_1_3_0 tree, the SOLVANE_2_0_0 tree whose values and setting ids are translated,
 * the oldest XML form whose values come back untranslated, and bytes of no known form, which give
 * an empty optional.
 */
#include "StateFixtures.h"

#include "params/ParamData.h"
#include "params/ParamRanges.h"
#include "params/SavedStateContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Content = SavedStateContent;

// Every cell of every row gets the same value; readTree uses -1, so a -1 after the read marks a
// cell the reader did not write.
Content::SnapshotTable filledTable (float value)
{
    Content::SnapshotTable table;

    for (auto& row : table)
        row.fill (value);

    return table;
}

// Serializes the tree with StateFixtures and reads it back through the same entry point a saved
// state takes.
std::optional<Content> readTree (const juce::ValueTree& tree, float fill = -1.0f)
{
    const auto bytes = StateFixtures::toBytes (tree);
    return Content::read (bytes.getData(), bytes.getSize(), filledTable (fill));
}

// A void var, used for entries whose value is missing.
juce::var noValue() { return {}; }
} // namespace

TEST (SavedStateContent, CurrentFormFillsEveryRowByParamId)
{
    // Row r, id i holds r * 100 + i * 0.5, so row 2, id 9 gives 204.5; id 85 holds 5 in every row,
    // a snapshot number within the 32 rows.
    const auto content = readTree (StateFixtures::tree ("SOLVANE_1_3_0", 32, [] (int row, int id) {
        return juce::var (id == 85 ? 5.0 : row * 100.0 + id * 0.5);
    }));

    ASSERT_TRUE (content.has_value());
    EXPECT_EQ (content->form, Content::Form::current);

    for (int row = 0; row < 32; ++row)
    {
        for (int id = 0; id < 85; ++id)
        {
            const auto expected = (float) (row * 100.0 + id * 0.5);
            const auto range = ParamRanges::getRangeForParam (id);

            // Values outside an id's range are replaced by the default; the rest are kept unsnapped.
            if (expected >= range.start && expected <= range.end)
            {
                EXPECT_EQ (content->snapshots[(size_t) row][(size_t) id], expected) << row << " " << id;
            }
        }
    }

    // Id 85 is checked on its own, at the last row, because the loop above stops at 84.
    EXPECT_EQ (content->snapshots[31][85], 5.0f);
}

TEST (SavedStateContent, MissingValuesTakeTheDefaultOfTheirPosition)
{
    juce::ValueTree root ("SOLVANE_1_3_0");
    juce::ValueTree snapshot ("SNAPSHOT"); // no "SNAP_NO": row 0
    snapshot.appendChild (StateFixtures::param (70, noValue()), nullptr);  // position 0: default 0
    snapshot.appendChild (juce::ValueTree ("OTHER"), nullptr);             // counts as a position
    snapshot.appendChild (StateFixtures::param (2, noValue()), nullptr);    // position 2: ENGAGE R's default 1

    for (int p = 3; p < 7; ++p)
        snapshot.appendChild (juce::ValueTree ("OTHER"), nullptr);

    snapshot.appendChild (StateFixtures::param (9, noValue()), nullptr);    // position 7: HPF default 10 Hz
    root.appendChild (snapshot, nullptr);

    // A missing value takes the default of the entry's position among all children, not of its id:
    // id 70 at position 0 gets 0, and id 9 at position 7 gets 10.
    const auto content = readTree (root);
    ASSERT_TRUE (content.has_value());
    EXPECT_EQ (content->snapshots[0][70], 0.0f);
    EXPECT_EQ (content->snapshots[0][2], 1.0f);
    EXPECT_EQ (content->snapshots[0][9], 10.0f);
    EXPECT_EQ (content->snapshots[0][1], -1.0f); // untouched cells keep the table's value
    // Row 1 has no SNAPSHOT element, so all of its cells keep the filled -1.
    EXPECT_EQ (content->snapshots[1][9], -1.0f);
}

TEST (SavedStateContent, EntriesPointingOutsideTheTablesAreSkipped)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    juce::ValueTree root ("SOLVANE_1_3_0");

    // Each of these SNAP_NO values is no integer in 0..31, so its SNAPSHOT is skipped whole and id
    // 3 stays -1 in every row.
    for (const auto& snapNo : { juce::var (32), juce::var (-1), juce::var ("abc"), juce::var (2.5), juce::var (1 << 30) })
    {
        juce::ValueTree s ("SNAPSHOT");
        s.setProperty ("SNAP_NO", snapNo, nullptr);
        s.appendChild (StateFixtures::param (3, 5.0), nullptr);
        root.appendChild (s, nullptr);
    }

    juce::ValueTree s ("SNAPSHOT");
    s.setProperty ("SNAP_NO", 4, nullptr);
    // Ids 86 and -1 and the entry without an id have no cell and are skipped, yet they still take
    // positions 0 to 2.
    s.appendChild (StateFixtures::param (86, 1.0), nullptr);
    s.appendChild (StateFixtures::param (-1, 1.0), nullptr);
    juce::ValueTree noId ("PARAM");
    noId.setProperty ("VALUE", 1.0, nullptr);
    s.appendChild (noId, nullptr);
    s.appendChild (StateFixtures::param (19, nan), nullptr);     // position 3: default 0 dB
    s.appendChild (StateFixtures::param (20, inf), nullptr);     // position 4: default 0 dB
    s.appendChild (StateFixtures::param (7, 5000.0), nullptr);   // position 5: out of range
    s.appendChild (StateFixtures::param (8, 3e38 * 10), nullptr); // overflows a float
    s.appendChild (StateFixtures::param (9, 55.0), nullptr);
    root.appendChild (s, nullptr);

    const auto content = readTree (root);
    ASSERT_TRUE (content.has_value());

    for (int row = 0; row < 32; ++row)
        EXPECT_EQ (content->snapshots[(size_t) row][3], -1.0f) << row;

    // NaN and infinity are treated like missing values.
    EXPECT_EQ (content->snapshots[4][19], 0.0f);
    EXPECT_EQ (content->snapshots[4][20], 0.0f);
    // The defaults at positions 5 and 6 (the HPF bypasses, 1) lie outside the HPF frequency range.
    EXPECT_EQ (content->snapshots[4][7], 10.0f);
    // 3e39 is beyond the largest float, so like the out-of-range 5000 it ends at 10.
    EXPECT_EQ (content->snapshots[4][8], 10.0f);
    // An in-range 55 is kept as written.
    EXPECT_EQ (content->snapshots[4][9], 55.0f);
}

TEST (SavedStateContent, SettingsOfTheCurrentFormAreFilteredAndLimited)
{
    // Settings are given as id and value pairs; the expected list below keeps their input order.
    const auto content = readTree (StateFixtures::tree ("SOLVANE_1_3_0", 0, {}, {
        { 0, true },                   // "IS CONNECTED": never restored
        { 6, true },                   // "CAN UNDO"
        { 48, 3 },                     // "FILTER AUDITION (LEFT)"
        { 51, 1 }, { -1, 1 }, { 99, 1 },
        { 4, 0.75 },                   // "SCALE FACTOR" 0.5..2
        { 37, 40 },                    // resolution 6..12
        { 38, -0.5 },                  // speed 0..1
        { 39, 6.5 },                   // slope -6..6
        { 40, -200.0 },                // zoom -120..-30
        { 43, 9 },                     // route 0..3
        { 1, 5 },                      // selected channel 0/1
        { 41, true },                  // a bool switch stays a bool
        { 38, std::numeric_limits<double>::quiet_NaN() },
        { 43, "two" },
        { 32, (juce::int64) 12345 },
        { 2, juce::var() },            // no "VALUE": the current value stays
    }));

    ASSERT_TRUE (content.has_value());

    // Dropped: ids 0, 6 and 48, the out-of-range ids 51, -1 and 99, and the later NaN for 38 and
    // text for 43. Kept values are clamped into their limits with their type unchanged, so int 40
    // for id 37 becomes int 12 and double -0.5 for 38 becomes double 0.0.
    std::vector<std::pair<int, juce::var>> expected {
        { 4, 0.75 }, { 37, 12 }, { 38, 0.0 }, { 39, 6.0 }, { 40, -120.0 }, { 43, 3 }, { 1, 1 }, { 41, true },
        { 32, (juce::int64) 12345 }, { 2, juce::var() },
    };

    ASSERT_EQ (content->settings.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = content->settings[i];
        EXPECT_EQ (s.id, expected[i].first);
        // hasValue is false only for the void entry of id 2.
        EXPECT_EQ (s.hasValue, ! expected[i].second.isVoid());
        EXPECT_TRUE (s.value.equalsWithSameType (expected[i].second)) << s.value.toString();
    }
}

// The editor scale and the remembered unit have limits too: a scale of 0 would make the editor
// vanish, and a serial number no unit can report would keep auto-connect from ever binding.
TEST (SavedStateContent, ScaleAndSerialNumberAreLimitedToWhatTheyCanBe)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    // The scale is clamped to 0.5..2 with an int staying an int (3 gives int 2), while NaN and
    // infinities of either sign give 1.25.
    const std::vector<std::pair<juce::var, juce::var>> scales {
        { 0.0, 0.5 }, { -3.0, 0.5 }, { 5.0, 2.0 }, { 1.0, 1.0 }, { 0.5, 0.5 }, { 2.0, 2.0 }, { 1.25, 1.25 },
        { nan, 1.25 }, { inf, 1.25 }, { -inf, 1.25 }, { 3, 2 }, { 1, 1 },
    };

    for (const auto& [in, out] : scales)
    {
        const auto limited = Content::limitSetting (ParamData::scaleFactor, in);
        ASSERT_TRUE (limited.has_value()) << in.toString();
        EXPECT_TRUE (limited->equalsWithSameType (out)) << in.toString() << " gave " << limited->toString();
    }

    // A serial is kept, type and all, only when it is a whole number from 0 to 32768; fractions,
    // negatives, larger numbers, text and bools all give int 0.
    const std::vector<std::pair<juce::var, juce::var>> serials {
        { 0, 0 }, { 4242, 4242 }, { (juce::int64) 32768, (juce::int64) 32768 }, { (juce::int64) 77, (juce::int64) 77 },
        { 12.0, 12.0 }, { nan, 0 }, { inf, 0 }, { 1.5, 0 }, { -1, 0 }, { (juce::int64) -5, 0 },
        { (juce::int64) 32769, 0 }, { (juce::int64) 123456789012LL, 0 }, { "1234", 0 }, { true, 0 },
    };

    for (const auto& [in, out] : serials)
    {
        const auto limited = Content::limitSetting (ParamData::connectedDevSn, in);
        ASSERT_TRUE (limited.has_value()) << in.toString();
        EXPECT_TRUE (limited->equalsWithSameType (out)) << in.toString() << " gave " << limited->toString();
    }
}

TEST (SavedStateContent, LegacyTreeTranslatesValuesAndRenumbersSettings)
{
    // Two rows in the SOLVANE_2_0_0 form; id 19 is stored as a fraction of 255 and comes back
    // translated, 25/255 as -10 and 226/255 as 10.2.
    auto tree = StateFixtures::tree ("SOLVANE_2_0_0", 2, [] (int row, int id) -> juce::var {
        if (id == 19)
            return row == 0 ? 25.0 / 255.0 : 226.0 / 255.0;
        if (id == 85)
            return row == 0 ? 6.6 : 40.0;
        if (id == 7)
            return juce::var(); // missing: old default 0, 10 Hz
        return 0.0;
    }, { { 11, 1 }, { 29, (juce::int64) 0 }, { 48, 1 }, { 51, 1 }, { 5, true }, { -2, 1 } });

    const auto content = readTree (tree);
    ASSERT_TRUE (content.has_value());
    EXPECT_EQ (content->form, Content::Form::legacyTree);
    EXPECT_FLOAT_EQ (content->snapshots[0][19], -10.0f);
    EXPECT_FLOAT_EQ (content->snapshots[1][19], 10.2f);
    EXPECT_EQ (content->snapshots[0][7], 10.0f);
    EXPECT_EQ (content->snapshots[0][85], 7.0f);  // rounded
    EXPECT_EQ (content->snapshots[1][85], 31.0f); // and limited to the snapshots

    // Ids 48, 51 and -2 give no setting; 11 is renumbered to 14, 29 to 32, and 5 keeps its id.
    ASSERT_EQ (content->settings.size(), 3u);
    EXPECT_EQ (content->settings[0].id, 14); // "LEVEL METER TYPE"
    EXPECT_EQ (content->settings[1].id, 32); // "CONNECTED DEV SN", under its own rule when applied
    EXPECT_EQ (content->settings[2].id, 5);
}

TEST (SavedStateContent, OldestFormGivesOldValuesWithDefaultsForMissingOnes)
{
    // The oldest form fills legacyValues rather than the table: 2.5 for id 0 comes back as
    // written, while text that does not parse or that overflows a float gets the old default.
    const auto bytes = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "2.5" }, { 19, "0.09803922" }, { 3, "1e999" }, { 4, "1e300" }, { 84, "1" } }));
    const auto content = Content::read (bytes.getData(), bytes.getSize(), filledTable (0.0f));

    ASSERT_TRUE (content.has_value());
    EXPECT_EQ (content->form, Content::Form::legacyXml);
    EXPECT_FLOAT_EQ (content->legacyValues[0], 2.5f);
    EXPECT_FLOAT_EQ (content->legacyValues[19], 0.09803922f);
    EXPECT_FLOAT_EQ (content->legacyValues[3], 0.22745098f); // unreadable: the old default
    EXPECT_FLOAT_EQ (content->legacyValues[4], 0.22745098f); // beyond a float
    EXPECT_FLOAT_EQ (content->legacyValues[7], 0.0f);        // missing: the old default
    EXPECT_FLOAT_EQ (content->legacyValues[84], 1.0f);
}

TEST (SavedStateContent, BytesOfNoKnownFormGiveNothing)
{
    const auto valid = StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 1, [] (int, int) { return juce::var (0.0); }));
    const auto otherRoot = StateFixtures::toBytes (juce::ValueTree ("SOLVANE_1_2_0"));
    // A values element named "Other" and a root name in the wrong case are both refused.
    const auto noValues = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({}, "TindralEqV_0_9_0", "Other"));
    const auto wrongCase = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "1" } }, "tindraleqv_0_9_0"));
    // The last arguments of xmlBlob set the blob's stored length and leading marker; a length of 0
    // or a different marker is refused.
    const auto lengthZero = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "1" } }), 0);
    const auto wrongMagic = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "1" } }), -1, 0x21324357);

    const Content::SnapshotTable table {};
    EXPECT_TRUE (Content::read (valid.getData(), valid.getSize(), table).has_value());
    // Losing one trailing byte is enough to refuse the tree.
    EXPECT_FALSE (Content::read (valid.getData(), valid.getSize() - 1, table).has_value());
    EXPECT_FALSE (Content::read (otherRoot.getData(), otherRoot.getSize(), table).has_value());
    EXPECT_FALSE (Content::read (valid.getData(), 0, table).has_value());
    // A null pointer is refused even with a nonzero size.
    EXPECT_FALSE (Content::read (nullptr, 100, table).has_value());

    for (const auto* blob : { &noValues, &wrongCase, &lengthZero, &wrongMagic })
        EXPECT_FALSE (Content::read (blob->getData(), blob->getSize(), table).has_value());

    // A lower-case "values" element is still found.
    const auto lowerCase = StateFixtures::xmlBlob (StateFixtures::oldestFormXml ({ { 0, "1" } }, "TindralEqV_0_9_0", "vALUES"));
    EXPECT_TRUE (Content::read (lowerCase.getData(), lowerCase.getSize(), table).has_value());
}

TEST (SavedStateContent, DeeplyNestedXmlIsNotHandedToTheParser)
{
    // 200000 opening tags with no closing ones, under the oldest form's root name.
    const auto text = "<TindralEqV_0_9_0>" + juce::String::repeatedString ("<a>", 200000);

    const auto blob = StateFixtures::xmlBlob (text);
    EXPECT_FALSE (Content::read (blob.getData(), blob.getSize(), {}).has_value()); // JUCE's parser would overflow the stack
}
