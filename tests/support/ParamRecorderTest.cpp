/*
 * Tests ParamRecorder on the params fixture and on the plug-in fixture. The recorder must log a
 * gesture with its writer in order, log non-automatable writes while the manager still skips the
 * writer, filter by id and kind, reject an unfinished gesture, and remove its listeners when
 * destroyed. It must also hear the real instance's manager. Writer counts what it is told, so a
 * test can check that the manager's skipping of a source is unchanged while the recorder listens.
 */
#include "GuiFixtures.h"
#include "PluginGuiFixture.h"

#include <params/ParamData.h>

#include <gmock/gmock.h>

using namespace solvanor::test;
using ::testing::ElementsAre;
using Kind = ParamRecorder::Event::Kind;

namespace
{
class ParamRecorderTest : public ParamsGuiFixture
{
protected:
    static constexpr int outL = 3;     // "OUT LEVEL L"
    static constexpr int hpfFreqL = 7; // "HPF L frequency"
};

/** A writer that would be skipped for its own changes, as views are. */
class Writer : public TdParamsManager::AutomatableParamListener,
               public TdParamsManager::NonAutomatableParamListener
{
public:
    // Only the two-argument callbacks count; the using lines keep the source-taking overloads of
    // both bases visible, since these overrides would otherwise hide them.
    void paramValueChanged (int, float) override { ++heard; }
    void nonAutomatableParamValueChanged (int, juce::var) override { ++heard; }
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::NonAutomatableParamListener::nonAutomatableParamValueChanged;
    int heard = 0;
};
} // namespace

TEST_F (ParamRecorderTest, LogsAGestureWithItsSourceInOrder)
{
    Writer writer;
    manager.addParamListener (&writer, outL, TdParamsManager::registerOnly);
    // Writer has two listener bases, so the cast picks the automatable one, the pointer the
    // automatable callbacks carry.
    const auto* source = ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&writer));

    manager.beginParamGesture (&writer, outL);
    manager.setParamValue (&writer, outL, 2.0f);
    manager.setParamValue (&writer, outL, 3.0f);
    manager.endParamGesture (&writer, outL);

    // A heard of 0 shows that the recorder's listening did not stop the manager from skipping the
    // writer.
    EXPECT_EQ (writer.heard, 0) << "the writer is still skipped for its own change";
    EXPECT_TRUE (recorder.isOneGesture (outL, { 2.0f, 3.0f }));
    EXPECT_TRUE (recorder.isOneGestureFrom (source, outL));
    // A nullptr source requires a null source on every event, and these events all carry the
    // writer.
    EXPECT_FALSE (recorder.isOneGestureFrom (nullptr, outL));
    // Two values were written, so a list of one fails on its length.
    EXPECT_FALSE (recorder.isOneGesture (outL, { 2.0f }));
    manager.removeParamListener (&writer, outL);
}

TEST_F (ParamRecorderTest, LogsNonAutomatableWritesWithTheirSourceWithoutTellingTheSource)
{
    Writer writer;
    Writer other;
    manager.addNonAutomatableParamListener (&writer, ParamData::scaleFactor, TdParamsManager::registerOnly);
    manager.addNonAutomatableParamListener (&other, ParamData::scaleFactor, TdParamsManager::registerOnly);

    manager.setNonAutomatableParamValue (&writer, ParamData::scaleFactor, 1.5);
    manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.5);

    // The writer hears only the nullptr write, while other hears both writes.
    EXPECT_EQ (writer.heard, 1) << "only the write from someone else";
    EXPECT_EQ (other.heard, 2);

    const auto events = recorder.nonAutomatable (ParamData::scaleFactor);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].source, ParamRecorder::sourceOf (static_cast<TdParamsManager::NonAutomatableParamListener*> (&writer)));
    EXPECT_EQ (events[1].source, nullptr);
    EXPECT_EQ (recorder.nonAutomatableValuesWritten (ParamData::scaleFactor), (std::vector<juce::var> { 1.5, 1.5 }));

    manager.removeNonAutomatableParamListener (&writer, ParamData::scaleFactor);
    manager.removeNonAutomatableParamListener (&other, ParamData::scaleFactor);
}

TEST_F (ParamRecorderTest, FiltersByIdAndKindAndReadsAsLines)
{
    manager.setParamValueInGesture (ParamData::scaleFactor, 5.0f); // automatable id 4, same number as "SCALE FACTOR"
    manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 0.75);
    manager.setParamValueInGesture (hpfFreqL, 100.0f);

    // The float cast in toString is what makes 5.0f read "5" here.
    EXPECT_THAT (ParamRecorder::lines (recorder.automatable (ParamData::scaleFactor)),
                 ElementsAre ("begin 4", "set 4 5", "end 4"));
    // A non-automatable value prints through var::toString, so 0.75 reads as written.
    EXPECT_THAT (ParamRecorder::lines (recorder.nonAutomatable (ParamData::scaleFactor)), ElementsAre ("na 4 0.75"));
    EXPECT_EQ (recorder.valuesWritten (hpfFreqL).size(), 1u);

    recorder.clear();
    EXPECT_TRUE (recorder.isEmpty());
}

TEST_F (ParamRecorderTest, AGestureWithoutItsEndIsNotOneGesture)
{
    // Without the end, the log holds only begin and set, two events, so isOneGesture fails until
    // endParamGesture.
    manager.beginParamGesture (nullptr, outL);
    manager.setParamValue (nullptr, outL, 1.0f);

    EXPECT_FALSE (recorder.isOneGesture (outL));
    EXPECT_FALSE (recorder.isEmpty());
    manager.endParamGesture (nullptr, outL);
    EXPECT_TRUE (recorder.isOneGesture (outL, { 1.0f }));
}

TEST_F (ParamRecorderTest, LeavesNoListenerBehind)
{
    // The fixture's own recorder is already counted in before; the second recorder must add
    // exactly one listener on outL and take it away when it goes out of scope.
    const auto before = manager.getAutomatableParameter (outL)->listeners.size();

    {
        ParamRecorder second (manager);
        EXPECT_EQ (manager.getAutomatableParameter (outL)->listeners.size(), before + 1);
    }

    EXPECT_EQ (manager.getAutomatableParameter (outL)->listeners.size(), before);
}

namespace
{
using PluginRecorderTest = PluginGuiFixture;
} // namespace

TEST_F (PluginRecorderTest, HearsTheRealInstancesModel)
{
    // Id 3 is written in a gesture on the plug-in's own manager, which the fixture's recorder
    // listens to.
    manager.setParamValueInGesture (3, 2.0f);
    EXPECT_TRUE (recorder.isOneGesture (3, { 2.0f }));
    // The whole editor is built while the recorder is registered; the unique_ptr deletes it at the
    // end of the test body, before the fixture's instance goes.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditor());
    EXPECT_NE (editor, nullptr);
}
