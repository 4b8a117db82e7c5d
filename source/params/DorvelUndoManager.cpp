#include "DorvelUndoManager.h"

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
    if (! canUndo())
        return false;

    --currentIndex;
    return true;
}

bool DorvelUndoManager::stepForward()
{
    if (! canRedo())
        return false;

    ++currentIndex;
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
    setLiveValue (id, value);
}

void DorvelUndoManager::paramGestureChanged (int, bool starting)
{
    if (isSuspended())
        return;

    const auto now = clock();

    if (openGestures == 0 && now - lastGestureTime > mergeWindowMs)
        appendStep();

    lastGestureTime = now;
    openGestures = juce::jmax (0, openGestures + (starting ? 1 : -1));
    publishUndoState();
}

void DorvelUndoManager::beginSnapshotSwitchStep()
{
    if (isSuspended())
        return;

    const auto stepIsEmpty = currentIndex > 0 && *entries[(size_t) currentIndex] == *entries[(size_t) currentIndex - 1];

    if (! stepIsEmpty)
        appendStep();

    // The recall that follows, a turn later, belongs to this step.
    lastGestureTime = clock();
    publishUndoState();
}

void DorvelUndoManager::appendStep()
{
    entries.erase (entries.begin() + currentIndex + 1, entries.end());
    entries.push_back (std::make_unique<ValueSet> (*entries[(size_t) currentIndex]));
    ++currentIndex;

    if (currentIndex >= maximumEntries)
    {
        entries.erase (entries.begin());
        --currentIndex;
    }
}
