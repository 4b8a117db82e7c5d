#pragma once

#include "CommandListener.h"
#include "DorvelPreset.h"
#include "DorvelUndoManager.h"
#include "TdParamsManager.h"
#include "ThreadBarierNonAutomatableParameter.h"
#include "ValueTexts.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class StereoParameterLinker;
class AutoQSetter;

/** The product's parameter model: the 86 host parameters and 51 non-automatable parameters of the schema, 32
    snapshots of the automatable values, snapping of every write, stereo re-synchronisation when the channel mode
    returns to stereo, linked engage, the clipboard and undo history (commands "copy", "paste", "pasteToAll",
    "undo", "redo"), the stereo and engage linkers and the auto-Q rules.

    Message thread only, like TdParamsManager. The saved-state reader may use it from the host's thread while
    nothing else does. */
class SolvaneParamsManager : public TdParamsManager,
                             private juce::AsyncUpdater,
                             private TdParamsManager::Follower,
                             public CommandListener
{
public:
    using TdParamsManager::Kind;

    /** Builds the complete model; the processor is only kept (it is not constructed yet). The host parameters stay
        owned here until releaseHostParameters() hands them to the processor. */
    explicit SolvaneParamsManager (juce::AudioProcessor& processor);
    ~SolvaneParamsManager() override;

    //==============================================================================
    /** The schema: value range, value text and unit suffix of an automatable id, and the host parameter ID. */
    static juce::NormalisableRange<double> getRangeForParam (int id);
    static ValueTexts::FloatToTextFunction getFloatToTextFunction (int id);
    static juce::String getParamSuffix (int id);
    static juce::String getHostParameterId (int id);

    const std::vector<int>& getLeftChannelParamIds() const noexcept { return leftChannelIds; }
    const std::vector<int>& getRightChannelParamIds() const noexcept { return rightChannelIds; }

    //==============================================================================
    /** Snaps the value, ignores writes that change nothing (and non-finite values), records it in the current
        snapshot; "EQ MODE" returning to stereo first copies the selected channel onto the other (except when undo
        or redo writes it, or the unit's own settings do: both hold both channels), and "SNAPSHOT" recalls the
        chosen snapshot on a later message-thread turn. The recall is on its way like a follower's message, in
        the order of theirs: what lets those land first (an undo, redo, copy, paste, load, a new step) lets it
        land too, in the step of its switch. A recall of the unit's settings still on its way (UnitRecall) lands
        before a switch, in the row being left. */
    void setParamValue (AutomatableParamListener* source, int id, float value) override;

    /** As TdParamsManager. A gesture that begins a step of the history first lets what linkers and auto-Q rules
        still have on their way from the edits of the step before land, in that step. */
    void beginParamGesture (AutomatableParamListener* source, int id) override;

    /** As TdParamsManager; a step of the history that waited for what followed its edit is judged once it has landed. */
    void followerMessageLanded() override;

    /** As TdParamsManager; also follows "SELECTED CHANNEL" and applies "LINKED ENGAGE". */
    void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value) override;

    /** Whether a write of the value would change what the id holds (once snapped). A writer of several values at
        once (a handle's record) asks it for each before it writes any, and writes only those: the first write may
        land what was started before it (a snapshot's recall), and a value it only carried as it stood would then go
        back over what landed. */
    bool wouldChange (int id, float value) const;

    /** Begins a gesture, writes and ends it, all with the source given (null unless a view makes the edit). */
    void setParamValueInGesture (int id, float value, AutomatableParamListener* source = nullptr);

    /** The saved-state reader's write of a setting: at once, dropping any value still waiting in the id's
        barrier, only when it differs (in value or type), and without the side effect of "LINKED ENGAGE" (copying
        one ENGAGE switch onto the other), so that a load gives exactly the values and settings it holds. */
    void restoreSetting (int id, const juce::var& value);

    /** The recall of the unit's settings: it needs a round trip with the unit, and a snapshot switch made before the
        unit has answered would take its row away first. Message thread. */
    class UnitRecall
    {
    public:
        virtual ~UnitRecall() = default;

        /** A recall asked for and not yet in the plug-in lands now, in the row on show. */
        virtual void landRecallOnItsWay() = 0;

        /** The number the recall on its way took when it was chosen (nextSequence), if one may be on its way. */
        virtual std::optional<std::uint64_t> getRecallSequence() const { return std::nullopt; }
    };

    /** Who lands a recall on its way before an action that would overtake it (the hardware link), or null: the door
        lands it in its order (Kind::unitRecall), except while a load brings its own rows. */
    void setUnitRecall (UnitRecall* recall) noexcept { unitRecall = recall; }

    //==============================================================================
    /** Handles "copy", "paste", "pasteToAll", "undo" and "redo" (true even when there is nothing to do). */
    bool commandListenerCallback (TdCommand* command) override;

    void copy();
    void paste();
    void pasteToAll();
    void undo();
    void redo();

    //==============================================================================
    /** Restores a saved state of any form the program knows: the current value tree, the older
        "SOLVANE_2_0_0" tree or the oldest XML form (see SavedStateReader). Bytes of another kind,
        or damaged ones, change nothing. The load is an undo step of its own, except a host's restore
        before the history holds any step. Caller's thread, with nothing else using the manager. */
    void setStateInformation (const void* data, int sizeInBytes,
                              DorvelUndoManager::LoadOrigin origin = DorvelUndoManager::LoadOrigin::host);

    /** An old normalised value (0 to 1; step number / 255) of an automatable id in today's units. */
    static float translateOldPrmValueTo_v1_3_0_prmValue (int id, float oldValue);

    //==============================================================================
    /** The row of the snapshot table that the live values belong to, 0 to 31. */
    int getCurrentSnapshotNumber() const noexcept { return currentSnapshot; }

    /** The snapshot table and clipboard; the saved-state reader and writer read and fill the table directly. */
    DorvelPreset& getPreset() noexcept { return preset; }
    const DorvelPreset& getPreset() const noexcept { return preset; }

    DorvelUndoManager& getUndoManager() noexcept { return undoManager; }

    /** The barrier of a non-automatable id, or null. */
    ThreadBarierNonAutomatableParameter* getBarrier (int nonAutomatableId) const noexcept;

    /** Opened by the saved-state reader around its load: the snapshot recall that the load starts also restores
        "EQ MODE". When the load starts no recall (the snapshot number did not change), the request ends with the
        scope, so it never applies to a later, unrelated recall. */
    class FullRecallScope
    {
    public:
        explicit FullRecallScope (SolvaneParamsManager& m) : manager (m) { manager.fullRecallRequested = true; }
        ~FullRecallScope() { manager.endFullRecallRequest(); }

    private:
        SolvaneParamsManager& manager;
        JUCE_DECLARE_NON_COPYABLE (FullRecallScope)
    };

    bool isFullRecallRequested() const noexcept { return fullRecallRequested.load(); }
    bool isRecallPending() const noexcept { return isUpdatePending(); }

private:
    void handleAsyncUpdate() override;

    // the unit's recall on its way, in the door's order
    class UnitRecallOnItsWay;
    std::unique_ptr<UnitRecallOnItsWay> unitRecallOnItsWay;

    // the recall on its way, as one of the followers' messages
    std::optional<std::uint64_t> getOldestPendingSequence() const override
    {
        return isRecallPending() ? recallSequence : std::nullopt;
    }

    Kind getKind() const override { return Kind::recall; }
    void landOldest() override { handleUpdateNowIfNeeded(); }

    // a switch is a step of its own, made with or without a gesture
    bool hasPendingThatFollowsAGesture() const override { return isRecallPending(); }

    /** A change of its own (a user's, the host's or the unit's), not a bulk write nor a follower's: what earlier
        edits still have on their way lands before it. */
    bool isAnEditOfItsOwn (const AutomatableParamListener* source) const noexcept;

    /** Whether a follower's message on its way may write the id, itself or through a rule it sets off, or may write
        what decides the rule a write of the id sets off (a band's auto-Q switch and gain). */
    bool mayBeWrittenOnItsWay (int id) const;

    void buildHostParameters();
    void buildNonAutomatableParameters();
    void buildLinkers();
    void resynchroniseChannels();
    void applyLinkedEngage();
    void applyUndoEntry (const DorvelPreset::SnapshotTable* rows);
    void endFullRecallRequest();

    std::vector<int> leftChannelIds;
    std::vector<int> rightChannelIds;
    UnitRecall* unitRecall = nullptr;
    int selectedChannel = 0;
    DorvelUndoManager undoManager { *this };
    DorvelPreset preset;
    int currentSnapshot = 0;
    juce::OwnedArray<ThreadBarierNonAutomatableParameter> barriers;
    juce::OwnedArray<StereoParameterLinker> linkers;
    juce::OwnedArray<AutoQSetter> autoQSetters;

    // set by the saved-state reader, which may run on the host's thread, and taken by the recall
    std::atomic<bool> fullRecallRequested { false };

    // an undo or redo that changed "SNAPSHOT" keeps the history quiet through the recall it starts
    bool quietRecallPending = false;

    // the place of the recall on its way, while there is one, in the order of the followers' messages
    std::optional<std::uint64_t> recallSequence;

    // undo or redo is writing an entry of the history, which holds both channels: a return to stereo copies neither
    bool applyingHistoryEntry = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneParamsManager)
};
