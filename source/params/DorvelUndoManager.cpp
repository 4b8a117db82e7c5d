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

void DorvelUndoManager::paramValueChanged (int id, float value)
{
    const auto beginsStep = stepPending && openGestures > 0 && ! isSuspended()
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

    if (openGestures > 0 || isSuspended())
        return;

    if (liveEntryEqualsPrevious())
        dropEmptyStep();

    if (liveEntryEqualsNext())
        dropEmptyRedoStep();
}

void DorvelUndoManager::paramGestureChanged (int, bool starting)
{
    if (isSuspended())
        return;

    const auto now = clock();

    if (openGestures == 0 && now - lastGestureTime > mergeWindowMs)
    {
        giveBackStepIfUnchanged();
        keepStep();
        stepPending = true;
    }

    lastGestureTime = now;
    openGestures = juce::jmax (0, openGestures + (starting ? 1 : -1));

    if (openGestures == 0)
        giveBackStepIfUnchanged();

    publishUndoState();
}

void DorvelUndoManager::beginSnapshotSwitchStep()
{
    if (isSuspended())
        return;

    const auto emptyStepUnderWay = currentIndex > 0 && liveEntryEqualsPrevious();
    keepStep();

    // a gesture on the selector began this step, or one under way holds no change yet: the switch is that step
    if (std::exchange (stepPending, false) || ! emptyStepUnderWay)
        appendStep();

    // The recall that follows, a turn later, belongs to this step.
    lastGestureTime = clock();
    publishUndoState();
}

void DorvelUndoManager::addTableChange (const SnapshotTable& before, const SnapshotTable& after, TableChangeSource source)
{
    if (isSuspended())
        return;

    const auto stepBegun = std::exchange (stepPending, false);

    // the load wrote its values into the first entry, making no step: its rows belong there too
    if (! stepBegun && ! canUndo() && source == TableChangeSource::load)
        return;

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
