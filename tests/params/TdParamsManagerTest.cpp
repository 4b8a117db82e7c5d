/*
 * Tests the generic TdParamsManager through BareManager, which has three automatable ids over
 * plain host parameters and three non-automatable slots. The tests cover notifications that skip
 * the writer passed as source, registration with `callBackNow` or `registerOnly`, nested gestures,
 * ids outside the lists, and non-finite writes. They also cover listener lists changed in the
 * middle of a notification. The Barrier tests write through ThreadBarierNonAutomatableParameter,
 * whose value only lands once MessageFixture pumps the message thread.
 */
#include "ParamsTestSupport.h"

#include <params/ThreadBarierNonAutomatableParameter.h>

#include <support/MessageFixture.h>

#include <limits>
#include <thread>

using namespace solvanor::test;
using Event = RecordingListener::Event;

namespace
{
/** The generic store with three automatable slots over plain host parameters and three non-automatable ones. */
class BareManager : public TdParamsManager
{
public:
    explicit BareManager (juce::AudioProcessor& p) : TdParamsManager (p)
    {
        // Ids 0 to 2 over float host parameters in the range 0..10, starting at 0; id 3 is already
        // outside the list.
        for (int id = 0; id < 3; ++id)
            addHostParameter (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "p" + juce::String (id), 1 },
                                                                           "p", 0.0f, 10.0f, 0.0f));

        for (int id = 0; id < 3; ++id)
            addNonAutomatableParam (id);
    }
};

class ParamsManager : public MessageFixture
{
protected:
    ParamsTestProcessor processor;   // only referenced
    BareManager manager { processor };
    RecordingListener a, b;
};

/** Calls a function from within its own notification. */
struct CallbackListener : public TdParamsManager::AutomatableParamListener
{
    std::function<void()> onValue;
    int calls = 0;

    // `calls` is counted before `onValue` runs, so a listener that removes itself still counts the
    // call that removed it.
    void paramValueChanged (int, float) override
    {
        ++calls;

        if (onValue)
            onValue();
    }
};
} // namespace

TEST_F (ParamsManager, AChangeNeverComesBackToItsSource)
{
    manager.addParamListener (&a, 1, TdParamsManager::registerOnly);
    manager.addParamListener (&b, 1, TdParamsManager::registerOnly);

    manager.setParamValue (&a, 1, 2.0f);
    manager.beginParamGesture (&a, 1);
    manager.endParamGesture (&a, 1);
    // The writer passed as source gets none of its own value or gesture events back.
    EXPECT_TRUE (a.events.empty());
    EXPECT_EQ (b.events, (std::vector<Event> { { Event::value, 1, 2.0f }, { Event::gestureStart, 1, 0 }, { Event::gestureEnd, 1, 0 } }));

    manager.setParamValue (nullptr, 1, 2.0f);   // the generic store notifies an unchanged value again
    EXPECT_EQ (a.countValues (1), 1);
    EXPECT_EQ (b.countValues (1), 2);
}

TEST_F (ParamsManager, NonAutomatableChangesSkipOnlyTheSource)
{
    RecordingNaListener x, y;
    manager.addNonAutomatableParamListener (&x, 2, TdParamsManager::registerOnly);
    manager.addNonAutomatableParamListener (&y, 2, TdParamsManager::registerOnly);

    // The same value written twice notifies `y` twice; the writer `x` hears neither.
    manager.setNonAutomatableParamValue (&x, 2, 2);
    manager.setNonAutomatableParamValue (&x, 2, 2);
    EXPECT_TRUE (x.events.empty());
    EXPECT_EQ (y.events.size(), 2u);

    // With no source, `x` hears this write too. The slot then holds a string where it held an int.
    manager.setNonAutomatableParamValue (nullptr, 2, "text");
    EXPECT_EQ (x.events.size(), 1u);
    EXPECT_EQ (manager.getNonAutomatableParamValue (2), juce::var ("text"));
}

TEST_F (ParamsManager, StoredArraysAreCopiesOfTheWrittenOnes)
{
    juce::var array (juce::Array<juce::var> { 1, 2 });
    manager.setNonAutomatableParamValue (nullptr, 0, array);
    array.append (3);
    // Appending to the written array afterwards leaves the stored one at two items.
    EXPECT_EQ (manager.getNonAutomatableParamValue (0).size(), 2);
}

TEST_F (ParamsManager, RegistrationKeepsOneEntryAndCallsBackOnRequest)
{
    manager.setParamValue (nullptr, 0, 4.0f);
    manager.addParamListener (&a, 0, TdParamsManager::callBackNow);
    manager.addParamListener (&a, 0, TdParamsManager::callBackNow);
    manager.addParamListener (&b, 0, TdParamsManager::registerOnly);
    // `callBackNow` reports the current 4 at each call, but the entry is kept once. The next
    // change therefore brings `a` to 3 calls, not 4.
    EXPECT_EQ (a.events, (std::vector<Event> { { Event::value, 0, 4.0f }, { Event::value, 0, 4.0f } }));
    EXPECT_TRUE (b.events.empty());

    manager.setParamValue (nullptr, 0, 5.0f);
    EXPECT_EQ (a.countValues (0), 3);

    manager.removeParamListener (&a, 0);
    manager.setParamValue (nullptr, 0, 6.0f);
    EXPECT_EQ (a.countValues (0), 3);

    RecordingNaListener x;
    manager.addNonAutomatableParamListener (&x, 1, TdParamsManager::callBackNow);
    ASSERT_EQ (x.events.size(), 1u);
    // `callBackNow` reports slot 1's current value, 1.
    EXPECT_EQ (x.events[0].second, juce::var (1));
}

TEST_F (ParamsManager, NestedGesturesReportOneStartAndOneEnd)
{
    manager.addParamListener (&a, 2, TdParamsManager::registerOnly);

    manager.beginParamGesture (nullptr, 2);
    manager.beginParamGesture (nullptr, 2);
    manager.endParamGesture (nullptr, 2);
    // Nested begins raise the count to 2; only the first reports a start, and the end that brings
    // the count back to 1 reports nothing.
    EXPECT_EQ (a.events, (std::vector<Event> { { Event::gestureStart, 2, 0 } }));

    manager.endParamGesture (nullptr, 2);
    EXPECT_EQ (a.countGestures (2, false), 1);
    EXPECT_EQ (manager.getGestureCount (2), 0);
}

TEST_F (ParamsManager, AnEndWithoutAnOpenGestureIsIgnored)
{
    manager.addParamListener (&a, 2, TdParamsManager::registerOnly);

    manager.endParamGesture (nullptr, 2);
    // An end with no gesture open keeps the count at 0 rather than going below it.
    EXPECT_EQ (manager.getGestureCount (2), 0);
    EXPECT_TRUE (a.events.empty());

    // the next gesture still reports its start and its end
    manager.beginParamGesture (nullptr, 2);
    manager.endParamGesture (nullptr, 2);
    EXPECT_EQ (a.events, (std::vector<Event> { { Event::gestureStart, 2, 0 }, { Event::gestureEnd, 2, 0 } }));
}

TEST_F (ParamsManager, IdsOutsideTheListsDoNothing)
{
    for (int id : { -1, -100, 3, 1000 })
    {
        SCOPED_TRACE (id);
        manager.addParamListener (&a, id, TdParamsManager::callBackNow);
        manager.setParamValue (nullptr, id, 1.0f);
        manager.beginParamGesture (nullptr, id);
        manager.endParamGesture (nullptr, id);
        manager.setNonAutomatableParamValue (nullptr, id, 1);
        // Reads of unknown ids give 0 and the int -1, and nothing notifies `a`, not even
        // `callBackNow`.
        EXPECT_EQ (manager.getParamValue (id), 0.0f);
        EXPECT_EQ (manager.getNonAutomatableParamValue (id), juce::var (-1));
        EXPECT_TRUE (manager.getNonAutomatableParamValue (id).isInt());
    }

    EXPECT_TRUE (a.events.empty());
}

TEST_F (ParamsManager, NonFiniteWritesAreIgnored)
{
    manager.addParamListener (&a, 0, TdParamsManager::registerOnly);
    manager.setParamValue (nullptr, 0, 3.0f);

    for (auto v : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity() })
        manager.setParamValue (nullptr, 0, v);

    // NaN and both infinities are dropped, so only the write of 3.0 notified.
    EXPECT_EQ (manager.getParamValue (0), 3.0f);
    EXPECT_EQ (a.countValues (0), 1);
}

TEST_F (ParamsManager, AListenerAddedDuringANotificationIsCalledInThatPass)
{
    CallbackListener first;
    first.onValue = [&] { manager.addParamListener (&a, 0, TdParamsManager::registerOnly); };
    manager.addParamListener (&first, 0, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 0, 1.0f);
    // `a`, added inside `first`'s notification, is called later in that same pass.
    EXPECT_EQ (a.countValues (0), 1);
}

TEST_F (ParamsManager, RemovingListenersDuringANotificationSkipsNoOne)
{
    CallbackListener removesItself, removesLater, later;
    removesItself.onValue = [&] { manager.removeParamListener (&removesItself, 0); };
    removesLater.onValue = [&] { manager.removeParamListener (&later, 0); };
    // The order is `removesItself`, `a`, `removesLater`, `later`, `b`. The tests below show that
    // removal during a pass neither skips the next entry nor calls a removed one.
    manager.addParamListener (&removesItself, 0, TdParamsManager::registerOnly);
    manager.addParamListener (&a, 0, TdParamsManager::registerOnly);
    manager.addParamListener (&removesLater, 0, TdParamsManager::registerOnly);
    manager.addParamListener (&later, 0, TdParamsManager::registerOnly);
    manager.addParamListener (&b, 0, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 0, 1.0f);
    EXPECT_EQ (removesItself.calls, 1);
    EXPECT_EQ (a.countValues (0), 1);   // the entry after a removed one keeps its turn
    EXPECT_EQ (removesLater.calls, 1);
    EXPECT_EQ (later.calls, 0);         // removed before its turn: not called
    EXPECT_EQ (b.countValues (0), 1);

    manager.setParamValue (nullptr, 0, 2.0f);
    EXPECT_EQ (removesItself.calls, 1);
    EXPECT_EQ (a.countValues (0), 2);
}

TEST_F (ParamsManager, AListenerThatWritesTheSameIdPassesTheNewerValueOn)
{
    CallbackListener writer;
    // The writer passes itself as source, so it is not called again for its own 5. The guard below
    // 5 stops any further rewrite.
    writer.onValue = [&] { if (manager.getParamValue (0) < 5.0f) manager.setParamValue (&writer, 0, 5.0f); };
    manager.addParamListener (&writer, 0, TdParamsManager::registerOnly);
    manager.addParamListener (&a, 0, TdParamsManager::registerOnly);

    manager.setParamValue (nullptr, 0, 1.0f);
    EXPECT_EQ (manager.getParamValue (0), 5.0f);
    // `a` hears 1 and then the newer 5, and 5 is the last value it sees.
    ASSERT_EQ (a.countValues (0), 2);
    EXPECT_EQ (a.events.back().v, 5.0f);
}

//==============================================================================
class Barrier : public ParamsManager
{
protected:
    // The barrier writes slot 1, which starts at 1.
    ThreadBarierNonAutomatableParameter barrier { manager, 1 };
    RecordingNaListener listener;

    void SetUp() override { manager.addNonAutomatableParamListener (&listener, 1, TdParamsManager::registerOnly); }
};

TEST_F (Barrier, OnlyTheLastWriteBeforeTheMessageThreadRunsIsApplied)
{
    barrier.setValue (7);
    barrier.setValue (8);
    // The two writes wait for the message thread, so the slot still reads 1.
    EXPECT_EQ (manager.getNonAutomatableParamValue (1), juce::var (1));

    pumpPending();
    ASSERT_EQ (listener.events.size(), 1u);
    // Only the last write, 8, is applied and notified once.
    EXPECT_EQ (listener.events[0].second, juce::var (8));
}

TEST_F (Barrier, AWriteOfTheCurrentValueNotifiesNobody)
{
    // Writing the current value 1 notifies nobody.
    barrier.setValue (1);
    pumpPending();
    EXPECT_TRUE (listener.events.empty());
}

TEST_F (Barrier, WritesFromAnotherThreadArriveOnTheMessageThread)
{
    std::thread writer ([this] {
        for (int i = 0; i < 1000; ++i)
            barrier.setValue (i + 10);
    });
    writer.join();

    // `pumpUntil` keeps pumping until the last write, 1009, has landed. Earlier writes may
    // collapse into it, so only at least one notification is expected.
    EXPECT_TRUE (pumpUntil ([&] { return manager.getNonAutomatableParamValue (1) == juce::var (1009); }));
    EXPECT_GE (listener.events.size(), 1u);
}
