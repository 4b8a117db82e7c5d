#include "processor/PresetCommands.h"
#include "processor/PresetFile.h"

#include <support/MessageFixture.h>

namespace
{
/** Preset commands over a fake state, with the questions and messages recorded. */
class PresetDialogs : public solvanor::test::MessageFixture
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("presets", "");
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
