/*
 * Checks the preset file helpers against a fresh temporary folder. It covers how a chosen name
 * becomes a .tdrp target, when a save would replace a file the dialog never showed, and that a
 * save leaves either the whole old file or the whole new one with no leftover temporary file.
 * Failure is provoked by a missing parent folder, a directory in the way, a per-process file size
 * limit in a forked child, and two threads saving to one name. Load is checked at its size limit
 * and on missing, directory and empty inputs.
 */
#include "processor/PresetFile.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Each test gets its own folder from uniqueTempFolder, created in SetUp (the test stops if that
// fails) and removed with everything in it in TearDown, so file counts start from zero.
class PresetFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Copies exactly strlen bytes, without the terminating zero, so the block compares equal to
    // what load returns for a file of that text.
    static juce::MemoryBlock bytes (const char* text) { return { text, std::strlen (text) }; }

    /** Files in the folder, hidden ones included. */
    int fileCount() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*") + folder.getNumberOfChildFiles (juce::File::findFiles, ".*"); }

    juce::File folder = uniqueTempFolder ("presets");
};

TEST_F (PresetFiles, TargetNameTakesTheExtension)
{
    // The last extension is replaced, not appended: "a.b.c" keeps "a.b", and a name that already
    // ends in .tdrp is kept as chosen.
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
    // With no mix.tdrp on disk nothing would be replaced, so there is nothing to ask about.
    EXPECT_FALSE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix")));

    ASSERT_TRUE (folder.getChildFile ("mix.tdrp").replaceWithText ("old"));
    // Once mix.tdrp exists, choosing "mix" or "mix.txt" would overwrite it although the dialog
    // showed a different name.
    EXPECT_TRUE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix")));
    EXPECT_TRUE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix.txt")));
    EXPECT_FALSE (PresetFile::replacesUnseenFile (folder.getChildFile ("mix.tdrp")))
        << "the dialog has asked already";
}

TEST_F (PresetFiles, SaveReplacesAnExistingFileWholeAndLeavesNoTemporaryFile)
{
    const auto target = folder.getChildFile ("a.tdrp");
    ASSERT_TRUE (target.replaceWithText ("a much longer old preset that must go entirely"));

    // The old text is longer than the new one, so any of it left past the new end would show in
    // the comparison; a count of 1 means no temporary file stayed beside the target.
    ASSERT_TRUE (PresetFile::save (target, bytes ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (fileCount(), 1);

    auto loaded = PresetFile::load (target);
    ASSERT_TRUE (loaded.has_value());
    EXPECT_EQ (*loaded, bytes ("new"));
}

TEST_F (PresetFiles, FailedSaveLeavesTheOldPresetAndNoLitter)
{
    // Its parent folder does not exist, so the save has nowhere to write and must create nothing.
    const auto missingFolder = folder.getChildFile ("missing").getChildFile ("a.tdrp");
    EXPECT_FALSE (PresetFile::save (missingFolder, bytes ("x")));
    EXPECT_FALSE (missingFolder.exists());

    // A directory stands where the preset should go; the save must fail without touching what is
    // inside it.
    const auto aFolder = folder.getChildFile ("b.tdrp");
    ASSERT_TRUE (aFolder.createDirectory());
    ASSERT_TRUE (aFolder.getChildFile ("inside").replaceWithText ("keep"));
    EXPECT_FALSE (PresetFile::save (aFolder, bytes ("x")));
    EXPECT_TRUE (aFolder.getChildFile ("inside").existsAsFile());

    // The one entry is the b.tdrp directory: the count is not recursive, so "inside" is not
    // counted, and the missing folder was never created.
    EXPECT_EQ (fileCount(), 1);
}

/** A name of the given length in bytes, ".tdrp" included. */
juce::String nameOfBytes (int bytes)
{
    // For 6 this gives "p.tdrp"; for 255 it gives 250 letters plus the 5-byte extension.
    return juce::String::repeatedString ("p", bytes - 5) + ".tdrp";
}

// A write that fails half-way (the file size limit of the process is reached) leaves the old preset whole and no
// temporary file, whatever the length of its name.
TEST_F (PresetFiles, WriteFailingHalfWayLeavesTheOldPresetAndNoLitter)
{
    // 255 bytes is the usual longest file name on Linux filesystems, so both the shortest and the
    // longest possible target are tried.
    for (const auto bytes : { 6, 255 })
    {
        SCOPED_TRACE (bytes);
        const auto target = folder.getChildFile (nameOfBytes (bytes));
        ASSERT_TRUE (target.appendText ("old preset")); // written in place: replaceWithText has JUCE's long temporary name

        // The save runs in a forked child so the file size limit and the ignored signal stay in
        // that process and never reach the test runner.
        const auto pid = ::fork();

        if (pid == 0)
        {
            // Beyond the limit write() fails with EFBIG instead of raising SIGXFSZ.
            ::signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { 1000, 1000 };
            ::setrlimit (RLIMIT_FSIZE, &limit);
            // 4000 zero bytes against a limit of 1000, so the write stops partway; the child exits
            // 0 only if save reports failure, and _exit skips the runner's exit handlers.
            juce::MemoryBlock big (4000, true);
            ::_exit (PresetFile::save (target, big) ? 1 : 0);
        }

        ASSERT_GT (pid, 0);
        int status = 0;
        // The parent waits for that one child and reads its exit status.
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the save reported success";
        // Whatever the child did, the file must still hold the old text and no temporary file may
        // remain.
        EXPECT_EQ (target.loadFileAsString(), "old preset");
        EXPECT_EQ (fileCount(), 1);
        // Removed so the next name length starts from an empty folder.
        ASSERT_TRUE (target.deleteFile());
    }
}

// Two instances saving to one name at once each write a temporary file of their own: every save succeeds, and the
// file holds one of the two presets whole.
TEST_F (PresetFiles, TwoSavesAtOnceNeverMixTheirFiles)
{
    // The two presets differ in size (3000 and 5000 bytes) and content (zeros and 'b'), so a file
    // that mixes them or is cut short matches neither.
    juce::MemoryBlock presets[] = { juce::MemoryBlock (3000, true), juce::MemoryBlock (5000, true) };
    std::memset (presets[1].getData(), 'b', presets[1].getSize());

    for (const auto bytes : { 6, 255 })
    {
        SCOPED_TRACE (bytes);
        const auto target = folder.getChildFile (nameOfBytes (bytes));
        std::atomic<int> failures { 0 };

        const auto saveMany = [&] (const juce::MemoryBlock& data)
        {
            // 200 saves per thread keep the two writers overlapping many times.
            for (int i = 0; i < 200; ++i)
                if (! PresetFile::save (target, data))
                    ++failures;
        };

        std::thread first (saveMany, std::cref (presets[0])), second (saveMany, std::cref (presets[1]));
        first.join();
        second.join();

        EXPECT_EQ (failures.load(), 0);
        const auto loaded = PresetFile::load (target);
        ASSERT_TRUE (loaded.has_value());
        // The printed size tells which writer's data, or what mix of them, was found.
        EXPECT_TRUE (*loaded == presets[0] || *loaded == presets[1]) << loaded->getSize() << " bytes";
        EXPECT_EQ (fileCount(), 1);
        ASSERT_TRUE (target.deleteFile());
    }
}

TEST_F (PresetFiles, LoadRefusesWhatCannotBeAPreset)
{
    // A missing file and a directory both give no value.
    EXPECT_FALSE (PresetFile::load (folder.getChildFile ("none.tdrp")).has_value());
    EXPECT_FALSE (PresetFile::load (folder).has_value());

    const auto big = folder.getChildFile ("big.tdrp");
    {
        juce::FileOutputStream out (big);
        // Seeking to maxSize and writing one byte makes a file of maxSize + 1 bytes without
        // writing the bytes before it by hand.
        ASSERT_TRUE (out.setPosition (PresetFile::maxSize));
        ASSERT_TRUE (out.writeByte (1));
    }
    ASSERT_EQ (big.getSize(), PresetFile::maxSize + 1);
    EXPECT_FALSE (PresetFile::load (big).has_value());

    const auto limit = folder.getChildFile ("limit.tdrp");
    {
        juce::FileOutputStream out (limit);
        // Made the same way, this file is exactly maxSize bytes.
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
