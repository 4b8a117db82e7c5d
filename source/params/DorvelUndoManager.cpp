#include "DorvelUndoManager.h"

#include <iterator>
#include <utility>

DorvelUndoManager::DorvelUndoManager (TdParamsManager& m)
    : manager (m), clock ([] { return juce::Time::getMillisecondCounter(); })
{
    entries.push_back (std::make_unique<ValueSet>());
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
        (*entries[(size_t) currentIndex])[(size_t) id] = value;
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

DorvelUndoManager::DroppedEntries DorvelUndoManager::appendStep()
{
    DroppedEntries dropped;
    const auto firstRedo = entries.begin() + currentIndex + 1;
    dropped.redoBranch.insert (dropped.redoBranch.end(), std::make_move_iterator (firstRedo),
                               std::make_move_iterator (entries.end()));
    entries.erase (firstRedo, entries.end());

    entries.push_back (std::make_unique<ValueSet> (*entries[(size_t) currentIndex]));
    ++currentIndex;

    if (currentIndex >= maximumEntries)
    {
        dropped.oldest = std::move (entries.front());
        entries.erase (entries.begin());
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
    return currentIndex > 0 && *entries[(size_t) currentIndex] == *entries[(size_t) currentIndex - 1];
}

bool DorvelUndoManager::liveEntryEqualsNext() const noexcept
{
    return canRedo() && *entries[(size_t) currentIndex] == *entries[(size_t) currentIndex + 1];
}
