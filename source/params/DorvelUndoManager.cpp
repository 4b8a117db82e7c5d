#include "DorvelUndoManager.h"

#include <iterator>
#include <utility>

DorvelUndoManager::DorvelUndoManager (TdParamsManager& m)
    : manager (m), clock ([] { return juce::Time::getMillisecondCounter(); })
{
    entries.push_back (std::make_unique<Entry>());
    lastGestureTime = clock();
}

void DorvelUndoManager::setClock (Clock newClock)
{
    clock = std::move (newClock);
    lastGestureTime = clock();
}

void DorvelUndoManager::setLiveValue (int id, float value)
{
    if (juce::isPositiveAndBelow (id, ParamData::numAutomatableParams))
        entries[(size_t) currentIndex]->values[(size_t) id] = value;
}

bool DorvelUndoManager::stepBack()
{
    giveBackStepIfUnchanged();

    if (! canUndo())
        return false;

    keepStep();
    --currentIndex;
    // an edit after this begins a step of its own, so redo never writes over it
    stepPending = true;
    return true;
}

bool DorvelUndoManager::stepForward()
{
    giveBackStepIfUnchanged();

    if (! canRedo())
        return false;

    keepStep();
    ++currentIndex;
    stepPending = true;
    return true;
}

void DorvelUndoManager::setSuspended (bool shouldBeSuspended) noexcept
{
    suspendCount += shouldBeSuspended ? 1 : -1;
    suspendCount = juce::jmax (0, suspendCount);
}

void DorvelUndoManager::publishUndoState()
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::canUndo, canUndo());
    manager.setNonAutomatableParamValue (nullptr, ParamData::canRedo, canRedo());
}

void DorvelUndoManager::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (source != this)
        trackValue (id, value, recallLanding || (source != nullptr && source->isFollower()));
}

void DorvelUndoManager::paramGestureChanged (AutomatableParamListener* source, int, bool starting)
{
    if (source != this)
        trackGesture (starting, recallLanding || (source != nullptr && source->isFollower()));
}

void DorvelUndoManager::paramValueChanged (int id, float value)
{
    trackValue (id, value, recallLanding);
}

void DorvelUndoManager::paramGestureChanged (int, bool starting)
{
    trackGesture (starting, recallLanding);
}

bool DorvelUndoManager::wouldBeginStep() const
{
    return beginsStepWith (countOpenGestures());
}

bool DorvelUndoManager::beginsStepWith (int otherGesturesOpen) const
{
    return ! isSuspended() && otherGesturesOpen <= 0 && (stepAfterLoad || clock() - lastGestureTime > mergeWindowMs);
}

int DorvelUndoManager::countOpenGestures() const noexcept
{
    // Asked of the manager, not counted from what was heard: a gesture that begins or ends while the history is
    // suspended (an undo, a load, a quiet recall) is not heard, and a count kept by hand would be off for good.
    int open = 0;

    for (int id = 0; id < manager.getNumParams(); ++id)
        open += manager.getGestureCount (id) > 0 ? 1 : 0;

    return open;
}

void DorvelUndoManager::trackValue (int id, float value, bool follower)
{
    const auto open = countOpenGestures();
    const auto beginsStep = stepPending && open > 0 && ! isSuspended() && ! follower
                            && juce::isPositiveAndBelow (id, ParamData::numAutomatableParams)
                            && ! (getLiveEntry()[(size_t) id] == value);

    if (beginsStep)
        takePendingStep();

    setLiveValue (id, value);

    if (beginsStep)
    {
        publishUndoState();
        return;
    }

    if (open > 0 || isSuspended())
        return;

    if (liveEntryEqualsPrevious())
        dropEmptyStep();

    if (liveEntryEqualsNext())
        dropEmptyRedoStep();
}

void DorvelUndoManager::trackGesture (bool starting, bool follower)
{
    if (isSuspended())
        return;

    // A follower's gesture lands a turn (or, on a busy message thread, much longer) after the edit it follows:
    // it neither begins a step nor moves the merge window.
    if (! follower)
    {
        // the gesture that begins is open already as far as the manager is concerned; an end begins nothing
        if (starting && beginsStepWith (countOpenGestures() - 1))
        {
            giveBackStepIfUnchanged();
            keepStep();
            stepPending = true;
            stepAfterLoad = false;
        }

        lastGestureTime = clock();
    }

    // A step that looks empty while what follows its edit is still on its way (a mirror, the auto-Q bandwidth) is
    // judged when that lands, with its own gesture's end: given back now, it would land in the step before.
    if (countOpenGestures() == 0 && ! manager.hasPendingFollowerMessagesOfAGesture())
        giveBackStepIfUnchanged();

    publishUndoState();
}

void DorvelUndoManager::judgeStepOnceFollowersLanded()
{
    if (isSuspended() || ! stepTentative || countOpenGestures() > 0 || manager.hasPendingFollowerMessagesOfAGesture())
        return;

    giveBackStepIfUnchanged();
    publishUndoState();
}

void DorvelUndoManager::beginLoad (LoadOrigin origin)
{
    // nested loads (none are made) count as the outer one
    if (isSuspended() || valuesBeforeLoad.has_value())
        return;

    giveBackStepIfUnchanged();
    keepStep();
    stepPending = false;

    // no step yet, nor one forming: a host restoring its project is where the history starts
    loadStartsHistory = origin == LoadOrigin::host && getNumEntries() == 1 && countOpenGestures() == 0;
    valuesBeforeLoad = getLiveEntry();
    setSuspended (true);
}

void DorvelUndoManager::endLoad (const SnapshotTable& before, const SnapshotTable& after)
{
    if (! valuesBeforeLoad.has_value())
        return;

    setSuspended (false);
    const auto previous = *std::exchange (valuesBeforeLoad, std::nullopt);
    const auto loaded = getLiveEntry();
    const auto rowsChanged = rowsRecallOtherwise (before, after);

    if (! loadStartsHistory && (rowsChanged || ! (loaded == previous)))
    {
        // the live entry tracked the load's writes: it goes back to what the load found, and the load's values
        // become a step of their own
        entries[(size_t) currentIndex]->values = previous;
        appendStep();
        entries[(size_t) currentIndex]->values = loaded;

        if (rowsChanged)
            entries[(size_t) currentIndex]->tableChange = std::make_unique<TableChange> (TableChange { before, after });
    }

    loadStartsHistory = false;

    // nothing after the load merges into it, not even a change inside a gesture held across it
    stepPending = true;
    stepAfterLoad = true;
    lastGestureTime = clock();
    publishUndoState();
}

void DorvelUndoManager::beginSnapshotSwitchStep (int rowBrought, const ValueSet& rowBefore)
{
    if (isSuspended())
        return;

    const auto emptyStepUnderWay = currentIndex > 0 && liveEntryEqualsPrevious();
    keepStep();

    // a gesture on the selector began this step, or one under way holds no change yet: the switch is that step
    if (std::exchange (stepPending, false) || ! emptyStepUnderWay)
        appendStep();

    entries[(size_t) currentIndex]->broughtRow = BroughtRow { rowBrought, rowBefore };

    // an edit made just after the switch joins its step, as after a gesture on the selector
    lastGestureTime = clock();
    stepAfterLoad = false;
    publishUndoState();
}

void DorvelUndoManager::addTableChange (const SnapshotTable& before, const SnapshotTable& after)
{
    if (isSuspended() || ! rowsRecallOtherwise (before, after))
        return;

    const auto stepBegun = std::exchange (stepPending, false);

    // the writes' gestures began a step that no value on show changed, or there is no step to join
    if (stepBegun || ! canUndo())
    {
        keepStep();
        appendStep();
    }

    auto& change = entries[(size_t) currentIndex]->tableChange;

    // a second paste in one step keeps the rows from before the first
    if (change == nullptr)
    {
        change = std::make_unique<TableChange>();
        change->before = before;
    }

    change->after = after;
    publishUndoState();
}

const DorvelUndoManager::BroughtRow* DorvelUndoManager::getBroughtRow (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, getNumEntries()) || ! entries[(size_t) index]->broughtRow.has_value())
        return nullptr;

    return &*entries[(size_t) index]->broughtRow;
}

const DorvelUndoManager::TableChange* DorvelUndoManager::getTableChange (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index]->tableChange.get() : nullptr;
}

DorvelUndoManager::TableChange* DorvelUndoManager::getTableChange (int index) noexcept
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index]->tableChange.get() : nullptr;
}

DorvelUndoManager::DroppedEntries DorvelUndoManager::appendStep()
{
    DroppedEntries dropped;
    const auto firstRedo = entries.begin() + currentIndex + 1;
    dropped.redoBranch.insert (dropped.redoBranch.end(), std::make_move_iterator (firstRedo),
                               std::make_move_iterator (entries.end()));
    entries.erase (firstRedo, entries.end());

    entries.push_back (std::make_unique<Entry>());
    entries.back()->values = entries[(size_t) currentIndex]->values;
    ++currentIndex;

    if (currentIndex >= maximumEntries)
    {
        dropped.oldest = std::move (entries.front());
        entries.erase (entries.begin());
        dropped.stepOutOfOldest = std::move (entries.front()->tableChange);
        --currentIndex;
    }

    return dropped;
}

void DorvelUndoManager::takePendingStep()
{
    stepPending = false;
    droppedByStep = appendStep();
    stepTentative = true;
}

void DorvelUndoManager::giveBackStepIfUnchanged()
{
    if (! stepTentative || ! liveEntryEqualsPrevious())
        return;

    // the tentative step is the newest entry: put the history back as it was before it
    entries.pop_back();
    --currentIndex;

    if (droppedByStep.oldest != nullptr)
    {
        entries.front()->tableChange = std::move (droppedByStep.stepOutOfOldest);
        entries.insert (entries.begin(), std::move (droppedByStep.oldest));
        ++currentIndex;
    }

    for (auto& entry : droppedByStep.redoBranch)
        entries.push_back (std::move (entry));

    keepStep();
    stepPending = true;
}

void DorvelUndoManager::dropEmptyStep()
{
    if (stepTentative)
    {
        giveBackStepIfUnchanged();
    }
    else
    {
        entries.erase (entries.begin() + currentIndex);
        --currentIndex;
        stepPending = true;
    }

    publishUndoState();
}

void DorvelUndoManager::dropEmptyRedoStep()
{
    // the live values already are those the next redo would bring: that redo goes, the ones after it stay
    entries.erase (entries.begin() + currentIndex + 1);
    publishUndoState();
}

void DorvelUndoManager::keepStep() noexcept
{
    stepTentative = false;
    droppedByStep = {};
}

bool DorvelUndoManager::rowsRecallOtherwise (const SnapshotTable& before, const SnapshotTable& after) const
{
    for (size_t k = 0; k < before.size(); ++k)
    {
        for (int id = 0; id < ParamData::snapshotParamId; ++id)
        {
            const auto* parameter = manager.getAutomatableParameter (id);
            const auto a = before[k][(size_t) id], b = after[k][(size_t) id];

            if (! (a == b) && (parameter == nullptr || ! (parameter->snapToLegalValue (a) == parameter->snapToLegalValue (b))))
                return true;
        }
    }

    return false;
}

bool DorvelUndoManager::liveEntryEqualsPrevious() const noexcept
{
    // a step that changed rows not on show is never empty
    return currentIndex > 0 && entries[(size_t) currentIndex]->tableChange == nullptr
           && entries[(size_t) currentIndex]->values == entries[(size_t) currentIndex - 1]->values;
}

bool DorvelUndoManager::liveEntryEqualsNext() const noexcept
{
    // a redo that gives back rows not on show is never empty
    return canRedo() && entries[(size_t) currentIndex + 1]->tableChange == nullptr
           && entries[(size_t) currentIndex]->values == entries[(size_t) currentIndex + 1]->values;
}
