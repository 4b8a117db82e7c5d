#pragma once

#include "DorvelPreset.h"
#include "TdParamsManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The undo history: complete value sets, cut into steps at the starts of user gestures. The entry at the current
    index tracks the live values; entries before it are undo states, entries after it redo states. A gesture that
    starts while no other is open and more than the merge window after the last gesture event begins a new step.

    A step is kept only when it changes a value: the history takes it at the first change made while a gesture is
    open, and gives it back (with the redo branch and the oldest entry it pushed out) when its gestures all end
    with the values where they were. So a click that changes nothing leaves undo and redo as they were. A change
    made with no gesture open that takes the values back to the step before, or on to the step redo would bring,
    drops the step it emptied.

    A paste to all snapshots and a loaded state also change rows of the snapshot table that are not on show. The
    step they belong to carries the table as it was before and after, so undo and redo can give those rows back;
    such a step counts as a change even where the values on show stayed. A load is always a step of its own.

    What linkers and auto-Q rules write lands a turn after the edit it follows, or later: it belongs to that edit's
    step and never makes one of its own. So does a snapshot's recall, in its switch's step.

    It writes "CAN UNDO" and "CAN REDO" through the manager. Message thread only. */
class DorvelUndoManager : public TdParamsManager::AutomatableParamListener
{
public:
    using ValueSet = DorvelPreset::ValueSet;
    using SnapshotTable = DorvelPreset::SnapshotTable;

    /** The snapshot table before and after a step that changed rows beside the one on show. */
    struct TableChange
    {
        SnapshotTable before {}, after {};
    };

    /** The row a snapshot switch brought on show, as it was before the switch. */
    struct BroughtRow
    {
        int row = 0;
        ValueSet before {};
    };

    /** A millisecond counter; tests inject their own. */
    using Clock = std::function<juce::uint32()>;

    explicit DorvelUndoManager (TdParamsManager& manager);

    void setClock (Clock newClock);

    static constexpr juce::uint32 mergeWindowMs = 500;
    static constexpr int maximumEntries = 33;

    /** Sets a value of the live entry without making a step (defaults, at construction). */
    void setLiveValue (int id, float value);

    const ValueSet& getLiveEntry() const noexcept { return entries[(size_t) currentIndex]->values; }
    const ValueSet& getEntry (int index) const noexcept { return entries[(size_t) index]->values; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumEntries() const noexcept { return (int) entries.size(); }
    bool canUndo() const noexcept { return currentIndex > 0; }
    bool canRedo() const noexcept { return currentIndex + 1 < getNumEntries(); }

    /** Moves the current index one entry back (or forward), if there is one. The caller then applies the live
        entry while the history is suspended. The next change made in a gesture begins a step of its own. */
    bool stepBack();
    bool stepForward();

    /** A snapshot switch, from any source and with or without a gesture, ends the step under way and makes its
        own, so that undo returns to the row that was left with its values. Call it before the switch is written.
        A step just begun that holds no change yet (a gesture on the selector began it) is that step. The recall
        that follows lands in it (setRecallLanding). The row it brings is kept as it was: an edit that joins the step
        changes that row, and the step's undo gives it back. Does nothing while suspended. */
    void beginSnapshotSwitchStep (int rowBrought, const ValueSet& rowBefore);

    /** The row the switch of the step that ends at index brought, as it was before the switch, or null. */
    const BroughtRow* getBroughtRow (int index) const noexcept;

    /** A snapshot's recall lands a turn after its switch, or much later while the message thread is busy, and
        belongs to the switch's step whenever it lands. While it writes, the history takes its gestures and values
        as a follower's: they begin no step and move no merge window. */
    void setRecallLanding (bool isLanding) noexcept { recallLanding = isLanding; }

    /** Records that a paste to all snapshots took the table from before to after, after the gestures of its
        writes: the change joins the step under way, or makes one of its own where the one begun holds no change
        yet or none is under way. Does nothing while suspended, or where every row recalls what it did. */
    void addTableChange (const SnapshotTable& before, const SnapshotTable& after);

    /** Who asked for a state to be loaded: the host restoring its project, or the user choosing a preset file. */
    enum class LoadOrigin
    {
        host,
        user
    };

    /** A load is a step of its own: no edit merges into it, before, during or after. beginLoad ends the step under
        way; the load's writes then make no step while they are tracked; endLoad makes them one step with the
        table as it was before and after (none where no value and no row's recall changed), and the next change,
        even inside a gesture held across the load, begins another. A host's restore into an instance whose history holds no step yet
        starts the history instead: there is nothing to undo, however late it comes. */
    void beginLoad (LoadOrigin origin);
    void endLoad (const SnapshotTable& before, const SnapshotTable& after);

    /** The table change of the step that ends at the entry index, or null. Undo and redo refresh the side they
        leave, so that going back the other way returns the rows as they found them. */
    const TableChange* getTableChange (int index) const noexcept;
    TableChange* getTableChange (int index) noexcept;

    /** While suspended, gestures make no steps; values are still tracked. Nestable. */
    void setSuspended (bool shouldBeSuspended) noexcept;
    bool isSuspended() const noexcept { return suspendCount > 0; }

    /** Writes "CAN UNDO" and "CAN REDO" through the manager with a null source. */
    void publishUndoState();

    /** A linker's or auto-Q rule's change follows an edit and belongs to that edit's step, whenever it lands:
        its gestures begin no step and its values take none. A recall's writes are taken alike. */
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;
    void paramValueChanged (int id, float value) override;
    void paramGestureChanged (int id, bool starting) override;

    /** A follower's message has landed: a step that waited for what followed its edit is judged now, once nothing
        else is open or on its way. A mirrored gesture's end that the linker does not pass on (the other side held
        a gesture of its own meanwhile) is heard by no listener, so the step is judged here. */
    void judgeStepOnceFollowersLanded();

    /** Whether a gesture starting now would begin a step. */
    bool wouldBeginStep() const;

private:
    struct Entry
    {
        ValueSet values {};
        // of the step that ends here, when it changed rows not on show
        std::unique_ptr<TableChange> tableChange;
        // the row the switch that begins the step brought, as it was before
        std::optional<BroughtRow> broughtRow;
    };

    /** What appending a step pushed out of the history: the redo branch and, at the length limit, the oldest entry. */
    struct DroppedEntries
    {
        std::vector<std::unique_ptr<Entry>> redoBranch;
        std::unique_ptr<Entry> oldest;
        // the table change of the step out of the oldest entry, which can no longer be undone
        std::unique_ptr<TableChange> stepOutOfOldest;
    };

    void trackValue (int id, float value, bool follower);
    void trackGesture (bool starting, bool follower);
    DroppedEntries appendStep();
    void takePendingStep();
    void giveBackStepIfUnchanged();
    void dropEmptyStep();
    void dropEmptyRedoStep();
    void keepStep() noexcept;
    // the step into the live entry changes nothing: the same values, and no table change rides with it
    bool liveEntryEqualsPrevious() const noexcept;
    // the step redo would bring changes nothing from here: the same values, and no table change rides with it
    bool liveEntryEqualsNext() const noexcept;
    // whether a row would recall other values: a default kept as given (2000 Hz) and stored snapped (1998 Hz) are
    // alike, and "SNAPSHOT" (every row holds the current number) is no row's own
    bool rowsRecallOtherwise (const SnapshotTable& before, const SnapshotTable& after) const;
    // the ids with a gesture open in the manager
    int countOpenGestures() const noexcept;
    // whether a gesture beginning beside that many others begins a step
    bool beginsStepWith (int otherGesturesOpen) const;

    TdParamsManager& manager;
    Clock clock;
    // a step has begun and no value has changed in it yet: the history does not hold it
    bool stepPending = false;
    // the step taken last, and what it pushed out, while its gestures may still end with nothing changed
    bool stepTentative = false;
    DroppedEntries droppedByStep;
    int suspendCount = 0;
    int currentIndex = 0;
    juce::uint32 lastGestureTime = 0;
    // a load just ended: the next gesture begins a step whatever the merge window says
    bool stepAfterLoad = false;
    // a snapshot's recall is writing
    bool recallLanding = false;
    // between beginLoad and endLoad: the values before the load, and whether the load starts the history
    std::optional<ValueSet> valuesBeforeLoad;
    bool loadStartsHistory = false;
    std::vector<std::unique_ptr<Entry>> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DorvelUndoManager)
};
