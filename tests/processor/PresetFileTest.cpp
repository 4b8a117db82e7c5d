#include "processor/PresetFile.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
class PresetFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    static juce::MemoryBlock bytes (const char* text) { return { text, std::strlen (text) }; }

    /** Files in the folder, hidden ones included. */
    int fileCount() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*") + folder.getNumberOfChildFiles (juce::File::findFiles, ".*"); }

    juce::File folder = uniqueTempFolder ("presets");
};

TEST_F (PresetFiles, TargetNameTakesTheExtension)
{
    const struct { const char* chosen; const char* written; } cases[] = {
        { "mix.txt", "mix.tdrp" },
        { "preset", "preset.tdrp" },
        { "a.b.c", "a.b.tdrp" },
        { "mine.tdrp", "mine.tdrp" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        EXPECT_EQ (PresetFile::targetFor (folder.getChildFile (c.chosen)).getFileName(), c.written);
    }
}

TEST_F (PresetFiles, AsksAboutAFileReplacedOnlyBecauseTheExtensionChanged)
{
    EXPECT_FALSE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix")));

    ASSERT_TRUE (folder.getChildFile ("mix.tdrp").replaceWithText ("old"));
    EXPECT_TRUE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix")));
    EXPECT_TRUE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix.txt")));
    EXPECT_FALSE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix.tdrp")))
        << "the dialog has asked already";
}

TEST_F (PresetFiles, SaveReplacesAnExistingFileWholeAndLeavesNoTemporaryFile)
{
    const auto target = folder.getChildFile ("a.tdrp");
    ASSERT_TRUE (target.replaceWithText ("a much longer old preset that must go entirely"));

    ASSERT_TRUE (PresetFile::save (target, bytes ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (fileCount(), 1);

    auto loaded = PresetFile::load (target);
    ASSERT_TRUE (loaded.has_value());
    EXPECT_EQ (*loaded, bytes ("new"));
}

TEST_F (PresetFiles, FailedSaveLeavesTheOldPresetAndNoLitter)
{
    const auto missingFolder = folder.getChildFile ("missing").getChildFile ("a.tdrp");
    EXPECT_FALSE (PresetFile::save (missingFolder, bytes ("x")));
    EXPECT_FALSE (missingFolder.exists());

    const auto aFolder = folder.getChildFile ("b.tdrp");
    ASSERT_TRUE (aFolder.createDirectory());
    ASSERT_TRUE (aFolder.getChildFile ("inside").replaceWithText ("keep"));
    EXPECT_FALSE (PresetFile::save (aFolder, bytes ("x")));
    EXPECT_TRUE (aFolder.getChildFile ("inside").existsAsFile());

    EXPECT_EQ (fileCount(), 1);
}

TEST_F (PresetFiles, LoadRefusesWhatCannotBeAPreset)
{
    EXPECT_FALSE (PresetFile::load (folder.getChildFile ("none.tdrp")).has_value());
    EXPECT_FALSE (PresetFile::load (folder).has_value());

    const auto big = folder.getChildFile ("big.tdrp");
    {
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.setPosition (PresetFile::maxSize));
        ASSERT_TRUE (out.writeByte (1));
    }
    ASSERT_EQ (big.getSize(), PresetFile::maxSize + 1);
    EXPECT_FALSE (PresetFile::load (big).has_value());

    const auto limit = folder.getChildFile ("limit.tdrp");
    {
        juce::FileOutputStream out (limit);
        ASSERT_TRUE (out.setPosition (PresetFile::maxSize - 1));
        ASSERT_TRUE (out.writeByte (1));
    }
    EXPECT_TRUE (PresetFile::load (limit).has_value()) << "exactly the limit loads";

    const auto empty = folder.getChildFile ("empty.tdrp");
    ASSERT_TRUE (empty.create());
    auto loaded = PresetFile::load (empty);
    ASSERT_TRUE (loaded.has_value()) << "the state reader decides about empty files";
    EXPECT_EQ (loaded->getSize(), 0u);
}
} // namespace
