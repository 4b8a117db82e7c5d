#include "processor/PresetCommands.h"
#include "processor/PresetFile.h"

#include <support/MessageFixture.h>
#include <support/UniqueTempFolder.h>

#include <csignal>
#include <ostream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
enum class ChildLoad
{
    refused,
    loaded,
    stillRunning
};

std::ostream& operator<< (std::ostream& out, ChildLoad outcome)
{
    return out << (outcome == ChildLoad::refused ? "refused" : outcome == ChildLoad::loaded ? "loaded" : "still loading after the time");
}

// PresetFile::load in a child process, so that a load that never returns fails the test instead of
// hanging it (and a read of /dev/zero, which grows without end, dies with the child).
ChildLoad loadInChildProcess (const juce::File& file, double timeoutMs)
{
    const auto pid = ::fork();

    if (pid == 0)
        ::_exit (PresetFile::load (file).has_value() ? 1 : 0);

    if (pid < 0)
    {
        ADD_FAILURE() << "no child process";
        return ChildLoad::stillRunning;
    }

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    int status = 0;

    while (::waitpid (pid, &status, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            return ChildLoad::stillRunning;
        }

        juce::Thread::sleep (2);
    }

    return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? ChildLoad::refused : ChildLoad::loaded;
}

/** Preset commands over a fake state, with the questions and messages recorded. */
class PresetDialogs : public solvanor::test::MessageFixture
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = uniqueTempFolder ("presets");
    juce::MemoryBlock state { "state bytes", 11 };
    juce::MemoryBlock restored;
    bool acceptState = true;
    bool answer = false;
    juce::StringArray questions, messages;

    PresetCommands commands {
        [this] (juce::MemoryBlock& block) { block = state; },
        [this] (const void* data, int size)
        {
            restored.replaceAll (data, (size_t) size);
            return acceptState;
        },
        [this] (const juce::String&, const juce::String& question, std::function<void (bool)> reply)
        {
            questions.add (question);
            reply (answer);
        },
        [this] (const juce::String&, const juce::String& message) { messages.add (message); }
    };
};

TEST_F (PresetDialogs, SaveAsksBeforeReplacingAFileOnlyTheExtensionMadeItHit)
{
    const auto existing = folder.getChildFile ("mix.tdrp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    commands.saveChosen (folder.getChildFile ("mix"));
    EXPECT_EQ (questions.size(), 1);
    EXPECT_EQ (existing.loadFileAsString(), "old") << "not replaced without a yes";

    answer = true;
    commands.saveChosen (folder.getChildFile ("mix.txt"));
    EXPECT_EQ (questions.size(), 2);
    EXPECT_EQ (existing.loadFileAsString(), "state bytes");

    commands.saveChosen (existing);
    EXPECT_EQ (questions.size(), 2) << "the dialog itself asked about the name it showed";
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetDialogs, FailedSaveIsTold)
{
    commands.saveChosen (folder.getChildFile ("missing").getChildFile ("a.tdrp"));
    EXPECT_EQ (messages.size(), 1);
}

// Every name the file system takes saves and loads back, up to its limit of 255 bytes, counted in bytes of UTF-8, and
// the save leaves nothing else in the folder.
TEST_F (PresetDialogs, NamesUpToTheFileSystemsLimitSaveAndLoadBack)
{
    const auto ascii = [] (int bytes) { return juce::String::repeatedString ("a", bytes - 5) + ".tdrp"; };
    const auto cjk = juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 77) + "abcdefgh.tdrp";

    const struct { const char* name; juce::String fileName; } cases[] = {
        { "240 bytes", ascii (240) },
        { "250 bytes", ascii (250) },
        { "255 bytes", ascii (255) },
        { "77 CJK characters, 244 bytes", cjk },
    };
    ASSERT_EQ (cjk.getNumBytesAsUTF8(), 244u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());
        messages.clear();
        restored.reset();

        commands.saveChosen (folder.getChildFile (c.fileName));
        EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");

        const auto files = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
        EXPECT_EQ (files.size(), 1) << "the preset alone, no temporary file left";
        if (files.size() != 1)
            continue;

        EXPECT_EQ (files[0].getFileName(), c.fileName);
        EXPECT_EQ (files[0].loadFileAsString(), "state bytes");

        commands.loadChosen (files[0]);
        EXPECT_EQ (restored, state);
        EXPECT_TRUE (messages.isEmpty());
    }
}

mode_t modeOf (const juce::File& f)
{
    struct stat info {};
    return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool isLink (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

// Saving over a preset through the dialog's path writes the file the user meant: its permissions stay (a private
// preset stays private), and a name that is a symbolic link (absolute, relative, a chain, one whose file is not there
// yet) stays a link while the file it names gets the new bytes, its temporary file made and renamed beside that file.
TEST_F (PresetDialogs, SavingOverAPresetKeepsItsModeAndWritesTheFileALinkNames)
{
    struct Case
    {
        const char* name;
        mode_t mode;              // of the preset saved over (0: none there yet)
        std::vector<std::pair<const char*, const char*>> links;   // link in the chosen folder -> what it holds
    };

    // "elsewhere" is a second folder beside the chosen one; the preset written is always elsewhere/real.tdrp or, with
    // no links, chosen/mine.tdrp
    const Case cases[] = {
        { "a 0600 preset", 0600, {} },
        { "a 0640 preset", 0640, {} },
        { "a 0664 preset", 0664, {} },
        { "an absolute link", 0600, { { "mine.tdrp", "@/real.tdrp" } } },
        { "a relative link", 0640, { { "mine.tdrp", "../elsewhere/real.tdrp" } } },
        { "a chain of two links", 0600, { { "mine.tdrp", "step.tdrp" }, { "step.tdrp", "@/real.tdrp" } } },
        { "a link whose preset is not there yet", 0, { { "mine.tdrp", "@/real.tdrp" } } },
    };

    const auto chosenFolder = folder.getChildFile ("chosen");
    const auto elsewhere = folder.getChildFile ("elsewhere");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively() && chosenFolder.createDirectory() && elsewhere.createDirectory());
        messages.clear();
        questions.clear();

        const auto chosen = chosenFolder.getChildFile ("mine.tdrp");
        const auto written = c.links.empty() ? chosen : elsewhere.getChildFile ("real.tdrp");
        for (const auto& [link, to] : c.links)
        {
            const auto held = juce::String (to).replace ("@", elsewhere.getFullPathName());
            ASSERT_EQ (::symlink (held.toRawUTF8(), chosenFolder.getChildFile (link).getFullPathName().toRawUTF8()), 0);
        }
        if (c.mode != 0)
        {
            ASSERT_TRUE (written.appendText ("an old preset, longer than the new one"));
            ASSERT_EQ (::chmod (written.getFullPathName().toRawUTF8(), c.mode), 0);
        }

        commands.saveChosen (chosen);
        EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
        EXPECT_TRUE (questions.isEmpty()) << "the dialog asked already";

        EXPECT_EQ (written.loadFileAsString(), "state bytes") << "the file the user saved over";
        if (c.mode != 0)
        {
            EXPECT_EQ (modeOf (written), c.mode) << std::oct << "mode 0" << modeOf (written) << " for 0" << c.mode;
        }
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE (isLink (chosenFolder.getChildFile (link))) << link << " is no longer a link";

        for (const auto& f : { chosenFolder, elsewhere })
            EXPECT_EQ (f.findChildFiles (juce::File::findFiles, false, ".tdrp-save-*").size(), 0) << "litter in " << f.getFileName();

        restored.reset();
        commands.loadChosen (chosen);
        EXPECT_EQ (restored, state) << "loaded back through the name chosen";
    }
}

// The chosen folder reached through a link from another depth (deep/shortcut -> ../chosen), and the preset a relative
// link in it (mine.tdrp -> ../elsewhere/real.tdrp): the system resolves ".." from the real folder, so the save writes
// elsewhere/real.tdrp, the file loading the name reads, whether or not the path as typed would lead somewhere else.
TEST_F (PresetDialogs, SavingOverARelativeLinkInAFolderReachedThroughALinkWritesWhatLoadingReads)
{
    const struct
    {
        const char* name;
        bool decoy;   // a folder deep/elsewhere, where ".." taken along the typed path leads
    } cases[] = { { "nothing where the typed path leads", false }, { "a folder where the typed path leads", true } };

    const auto chosenFolder = folder.getChildFile ("chosen");
    const auto elsewhere = folder.getChildFile ("elsewhere");
    const auto deep = folder.getChildFile ("deep");
    const auto decoy = deep.getChildFile ("elsewhere");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively() && chosenFolder.createDirectory() && elsewhere.createDirectory()
                     && deep.createDirectory());
        ASSERT_TRUE (! c.decoy || decoy.createDirectory());
        messages.clear();

        const auto real = elsewhere.getChildFile ("real.tdrp");
        ASSERT_TRUE (real.replaceWithText ("an old preset"));
        ASSERT_EQ (::symlink ("../elsewhere/real.tdrp", chosenFolder.getChildFile ("mine.tdrp").getFullPathName().toRawUTF8()), 0);
        ASSERT_EQ (::symlink ("../chosen", deep.getChildFile ("shortcut").getFullPathName().toRawUTF8()), 0);

        const auto chosen = deep.getChildFile ("shortcut").getChildFile ("mine.tdrp");
        commands.saveChosen (chosen);
        EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
        EXPECT_EQ (real.loadFileAsString(), "state bytes") << "the file the link names";
        EXPECT_TRUE (isLink (chosenFolder.getChildFile ("mine.tdrp")));
        EXPECT_FALSE (decoy.getChildFile ("real.tdrp").exists()) << "written where the typed path leads";

        restored.reset();
        commands.loadChosen (chosen);
        EXPECT_EQ (restored, state) << "loading the name reads the old preset";
    }
}

TEST_F (PresetDialogs, LoadRestoresTheBytesOrTellsWhyNot)
{
    const auto file = folder.getChildFile ("a.tdrp");
    ASSERT_TRUE (PresetFile::save (file, state));
    commands.loadChosen (file);
    EXPECT_EQ (restored, state);
    EXPECT_TRUE (messages.isEmpty());

    acceptState = false;
    commands.loadChosen (file);
    EXPECT_EQ (messages.size(), 1) << "bytes the state reader refuses";

    restored.reset();
    commands.loadChosen (folder.getChildFile ("none.tdrp"));
    EXPECT_EQ (messages.size(), 2);
    EXPECT_EQ (restored.getSize(), 0u) << "nothing reached the state reader";
}

TEST_F (PresetDialogs, SpecialFilesAreRefusedAtOnceAsADamagedPresetIs)
{
    const auto valid = folder.getChildFile ("valid.tdrp");
    ASSERT_TRUE (PresetFile::save (valid, state));

    // The message a preset the state reader refuses gets, as the model for the others.
    acceptState = false;
    commands.loadChosen (valid);
    ASSERT_EQ (messages.size(), 1);
    const auto damagedMessage = messages[0];
    acceptState = true;
    restored.reset();

    const auto zero = folder.getChildFile ("zero.tdrp");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, false));
    const auto fifo = folder.getChildFile ("fifo.tdrp");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto directory = folder.getChildFile ("x.tdrp");
    ASSERT_TRUE (directory.createDirectory());

    for (const auto& file : { zero, fifo, directory })
    {
        SCOPED_TRACE (file.getFileName());
        messages.clear();

        // The time only bounds a load that never returns (a read of /dev/zero, a FIFO with no writer); a loaded machine
        // may take seconds to start the child.
        const auto outcome = loadInChildProcess (file, 60000.0);
        EXPECT_EQ (outcome, ChildLoad::refused);

        // Only a load known to return is run here, on the message thread as the dialog runs it.
        if (outcome != ChildLoad::refused)
            continue;

        commands.loadChosen (file);
        ASSERT_EQ (messages.size(), 1);
        EXPECT_EQ (messages[0], damagedMessage.replace (valid.getFullPathName(), file.getFullPathName()));
        EXPECT_EQ (restored.getSize(), 0u) << "nothing reached the state";
    }

    // A link to a regular file is followed, and a valid preset still loads.
    const auto link = folder.getChildFile ("link.tdrp");
    ASSERT_TRUE (valid.createSymbolicLink (link, false));
    messages.clear();

    for (const auto& file : { link, valid })
    {
        restored.reset();
        commands.loadChosen (file);
        EXPECT_EQ (restored, state) << file.getFileName();
    }

    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetDialogs, NoFileChosenDoesNothing)
{
    commands.saveChosen ({});
    commands.loadChosen ({});
    EXPECT_TRUE (questions.isEmpty());
    EXPECT_TRUE (messages.isEmpty());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetDialogs, OtherCommandsAreNotTaken)
{
    EXPECT_FALSE (commands.handle (TdCommand ("resetPreset")));
}
} // namespace
