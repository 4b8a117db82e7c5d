#include "CraftedStates.h"
#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include "params/LegacyXmlState.h"

// States made to break the reader rather than damaged by chance: text that hides closing tags
// from a depth check, and value trees whose names and counts make reading slow. Each must be
// read or refused at once, without a crash.
namespace
{
using namespace solvanor::test;

constexpr double caseLimitMs = 100.0;

class CraftedState : public ProductModel
{
protected:
    // The load's time; a slow case is timed again so that one descheduling does not count.
    double timedLoad (const juce::MemoryBlock& bytes)
    {
        const auto once = [&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            manager.setStateInformation (bytes.getData(), (int) bytes.getSize());
            return juce::Time::getMillisecondCounterHiRes() - start;
        };

        const auto first = once();
        return first > caseLimitMs ? juce::jmin (first, once()) : first;
    }
};
} // namespace

TEST_F (CraftedState, ClosingTagsHiddenFromTheDepthCheckNeverReachTheParser)
{
    for (const auto& shape : CraftedStates::deepXmlShapes (100000))
    {
        SCOPED_TRACE (shape.name);
        EXPECT_FALSE (LegacyXmlState::isShallowEnoughToParse (shape.text));

        const auto before = manager.getPreset().snapshots;
        EXPECT_LT (timedLoad (StateFixtures::xmlBlob (shape.text)), caseLimitMs);
        EXPECT_EQ (manager.getPreset().snapshots, before);
    }
}

TEST_F (CraftedState, OldestFormWithCommentsCdataAndInstructionsIsStillRead)
{
    // The same markup where it is harmless: the parser skips it, and so must the check.
    const auto document = StateFixtures::oldestFormXml ({ { 19, "0.1" } });
    const auto body = document.fromFirstOccurrenceOf ("?>", false, false);
    const auto text = "<?xml version=\"1.0\"?><!-- </a></b> --><?note </c>?>"
                      + body.replace ("<Preset presetNo=\"0\">",
                                      "<Preset note=\"</d>\" presetNo=\"0\"><![CDATA[</e></f>]]>");
    ASSERT_TRUE (LegacyXmlState::isShallowEnoughToParse (text));

    manager.setStateInformation (StateFixtures::xmlBlob (text).getData(), (int) StateFixtures::xmlBlob (text).getSize());
    EXPECT_FLOAT_EQ (manager.getParamValue (19), -10.0f);
}

TEST_F (CraftedState, ValueTreesWithManyOrLongNamesAreReadOrRefusedAtOnce)
{
    for (const auto& shape : CraftedStates::slowTreeShapes())
    {
        SCOPED_TRACE (shape.name + " (" + juce::String ((int) shape.bytes.getSize()) + " bytes)");
        EXPECT_LT (timedLoad (shape.bytes), caseLimitMs);
    }

    settle();
}
