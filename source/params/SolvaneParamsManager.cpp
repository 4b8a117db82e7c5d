#include "SolvaneParamsManager.h"

#include "AutoQSetter.h"
#include "CommandIds.h"
#include "EngageParameterLinker.h"
#include "NonAutomatableParams.h"
#include "ParamData.h"
#include "ParamRanges.h"
#include "StereoParameterLinker.h"
#include "TdCommand.h"
#include "TdDawParameterChoice.h"

#include <cmath>

namespace
{
bool differs (float a, float b) noexcept
{
    return ! (a == b);   // NaN always differs
}

juce::int64 roundedMode (float mode) noexcept
{
    return ValueTexts::roundHalfToEven (mode);
}

// The unit's settings carry both of its channels: a copy of one onto the other would refuse the unit's values for
// that channel and write the copies over the unit's memory.
bool isTheUnitsSetting (const TdParamsManager::AutomatableParamListener* source) noexcept
{
    return source != nullptr && source->getSourceKind() == TdParamsManager::AutomatableParamListener::SourceKind::hardware;
}

// The settings a command reads when it is carried out ("resetPreset" the selected channel and linked engage, the
// unit's recall its memory): a change of them waits for the commands clicked before it.
bool isReadByCommands (int nonAutomatableId) noexcept
{
    return nonAutomatableId == ParamData::selectedChannel || nonAutomatableId == ParamData::hardwareAB
           || nonAutomatableId == ParamData::linkedEngage;
}
} // namespace

//==============================================================================
/** The unit's recall as the door sees it: on its way from the moment it was chosen until it lands, except while a
    load brings its own rows. */
class SolvaneParamsManager::UnitRecallOnItsWay : public TdParamsManager::Follower
{
public:
    explicit UnitRecallOnItsWay (SolvaneParamsManager& m) : manager (m) {}

    Kind getKind() const override { return Kind::unitRecall; }

    std::optional<std::uint64_t> getOldestPendingSequence() const override
    {
        if (manager.unitRecall == nullptr || manager.isFullRecallRequested())
            return std::nullopt;

        return manager.unitRecall->getRecallSequence();
    }

    void landOldest() override
    {
        if (manager.unitRecall != nullptr)
            manager.unitRecall->landRecallOnItsWay();
    }

private:
    SolvaneParamsManager& manager;
};

//==============================================================================
SolvaneParamsManager::SolvaneParamsManager (juce::AudioProcessor& p)
    : TdParamsManager (p),
      leftChannelIds (leftChannelParamIds.begin(), leftChannelParamIds.end()),
      rightChannelIds (rightChannelParamIds.begin(), rightChannelParamIds.end())
{
    preset.manager = this;

    buildHostParameters();
    buildNonAutomatableParameters();
    buildLinkers();
    addFollower (this);
    unitRecallOnItsWay = std::make_unique<UnitRecallOnItsWay> (*this);
    addFollower (unitRecallOnItsWay.get());
}

SolvaneParamsManager::~SolvaneParamsManager()
{
    removeFollower (unitRecallOnItsWay.get());
    removeFollower (this);

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        removeParamListener (&undoManager, id);

    autoQSetters.clear();
    linkers.clear();
    barriers.clear();
    cancelPendingUpdate();
}

void SolvaneParamsManager::buildHostParameters()
{
    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
    {
        std::unique_ptr<TdDawParameter> parameter;
        const auto defaultValue = getDefaultParamValue (id);

        if (id == ParamData::snapshotParamId)
        {
            juce::StringArray choices;

            for (int k = 1; k <= ParamData::numSnapshots; ++k)
                choices.add (juce::String (k));

            parameter = std::make_unique<TdDawParameterChoice> (*this, id, ParamData::paramName[(size_t) id],
                                                                getHostParameterId (id), choices, 0);
        }
        else
        {
            parameter = std::make_unique<TdDawParameter> (*this, id, ParamData::paramName[(size_t) id],
                                                          getHostParameterId (id), getRangeForParam (id), defaultValue);
            parameter->setTextFunction (getFloatToTextFunction (id));
        }

        addHostParameter (std::unique_ptr<juce::AudioProcessorParameter> (parameter.release()));

        for (auto& row : preset.snapshots)
            row[(size_t) id] = defaultValue;

        undoManager.setLiveValue (id, defaultValue);
        addParamListener (&undoManager, id, registerOnly);
    }
}

void SolvaneParamsManager::buildNonAutomatableParameters()
{
    for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
    {
        addNonAutomatableParam (NonAutomatableParams::makeDefault (id));
        barriers.add (new ThreadBarierNonAutomatableParameter (*this, id));
    }
}

void SolvaneParamsManager::buildLinkers()
{
    for (size_t k = 0; k < leftChannelIds.size(); ++k)
    {
        const auto left = leftChannelIds[k];
        const auto right = rightChannelIds[k];

        if (left == ParamData::engageLParamId)
            linkers.add (new EngageParameterLinker (*this, left, right));
        else
            linkers.add (new StereoParameterLinker (*this, left, right));
    }

    // the eight bands, left channel first
    for (int channel = 0; channel < 2; ++channel)
        for (int band = 0; band < 4; ++band)
            autoQSetters.add (new AutoQSetter (*this, ParamIds::eqGain (band, channel), ParamIds::eqBandwidth (band, channel),
                                               ParamIds::eqAutoQ (band, channel)));
}

//==============================================================================
juce::NormalisableRange<double> SolvaneParamsManager::getRangeForParam (int id)
{
    return ParamRanges::getRangeForParam (id);
}

ValueTexts::FloatToTextFunction SolvaneParamsManager::getFloatToTextFunction (int id)
{
    return ValueTexts::getFloatToTextFunction (id);
}

juce::String SolvaneParamsManager::getParamSuffix (int id)
{
    return ValueTexts::getParamSuffix (id);
}

juce::String SolvaneParamsManager::getHostParameterId (int id)
{
    // hosts store automation under these identifiers: the historic exceptions must stay as they are
    switch (id)
    {
        case ParamIds::outLevelR: return "OUT LEVEL R3";
        case ParamIds::lpfBypassR: case ParamIds::eq4BypassR: case ParamIds::pulBypassR:
            return "BYP R bypass" + juce::String (id);
        case ParamData::snapshotParamId: return "1420_SNAPSHOT_85_070000";
        default: break;
    }

    if (! juce::isPositiveAndBelow (id, ParamData::numAutomatableParams))
        return {};

    return juce::String (ParamData::paramName[(size_t) id]) + juce::String (id);
}

ThreadBarierNonAutomatableParameter* SolvaneParamsManager::getBarrier (int nonAutomatableId) const noexcept
{
    return barriers[nonAutomatableId];
}

//==============================================================================
void SolvaneParamsManager::setParamValue (AutomatableParamListener* source, int id, float value)
{
    auto* slot = getAutomatableParameter (id);

    if (slot == nullptr || ! std::isfinite (value))
        return;

    // a host's restore handed over before this edit (a user's, the host's, the unit's) lands first, not over it later
    if (isAnEditOfItsOwn (source) && hasActionOnItsWay())
        land();

    // so does a mirror or an auto-Q bandwidth set off before it on this id: the edit stands over it
    if (isAnEditOfItsOwn (source) && ! isTheUnitsSetting (source) && hasFollowerWriteOnItsWay (id))
        land();

    // a host write on this id made before the edit lands first: an edit to the value on show is still a change then
    if (isAnEditOfItsOwn (source) && ! isTheUnitsSetting (source))
        if (auto* daw = dynamic_cast<TdDawParameter*> (getHostParameter (id)); daw != nullptr && daw->hasPendingHostWrite())
            land();

    const auto snapped = slot->snapToLegalValue (value);

    // A write that changes nothing as things stand outside any gesture (a curve node writing back its handle's
    // record) is no edit: were the commands clicked before it carried out first, it would land its value over theirs.
    const auto isAnEdit = isAnEditOfItsOwn (source) && ! isTheUnitsSetting (source)
                       && (differs (snapped, slot->value) || slot->gestureCount > 0);

    // An edit lands first a recall chosen before it (it replaces the row on show) and what earlier edits set off that
    // may write this id, also through a rule it sets off in turn: the edit reads and replaces the model as they leave it.
    if (isAnEdit && (isRecallPending() || mayBeWrittenOnItsWay (id)))
        land();

    // The commands clicked before an edit, and the host's writes made before it, land first: a move inside a gesture
    // to the value on show is still the hand's, and stands over them.
    // A mirror or bandwidth of another id keeps its own turn: during a drag each lands after the move that set it
    // off, not inside the next one.
    if (isAnEdit)
        land (std::nullopt, { Kind::command, Kind::recall, Kind::hostWrite });

    if (id == ParamData::eqModeParamId)
    {
        // decided on the snapped mode, so a value that is stored as mid/side never copies one channel onto the other
        if (roundedMode (snapped) != 0)
            selectedChannel = (int) getNonAutomatableParamValue (ParamData::selectedChannel);
        else if (roundedMode (slot->value) != 0 && ! applyingHistoryEntry && ! isTheUnitsSetting (source))
        {
            // What follows the last edit (an auto-Q bandwidth) lands before the copy, not over one channel after it;
            // so do the recall of a snapshot chosen just before, which would otherwise bring its row over the copy,
            // the unit's settings recalled before, which would otherwise land on one channel only, and the host's
            // writes made before, which would otherwise land on one channel after it.
            if (isAnEditOfItsOwn (source))
                land();

            resynchroniseChannels();
        }
    }

    if (! differs (snapped, slot->value))
        return;

    if (id == ParamData::snapshotParamId)
    {
        // The unit's settings recalled before the switch belong to the row being left, and to the step before it.
        // What follows the last edit belongs there too, and so do the host's writes made before; so does the recall
        // of a switch before, which would otherwise land in this one's step. A load brings its own rows.
        land (std::nullopt, isAnEditOfItsOwn (source) ? Kinds::all() : Kinds { Kind::unitRecall });

        const auto brought = juce::jlimit (0, ParamData::numSnapshots - 1, (int) snapped);
        undoManager.beginSnapshotSwitchStep (brought, preset.snapshots[(size_t) brought]);
        currentSnapshot = brought;

        for (auto& row : preset.snapshots)
            row[(size_t) id] = snapped;
    }
    else
    {
        preset.snapshots[(size_t) currentSnapshot][(size_t) id] = snapped;
    }

    storeAndNotify (source, id, snapped);

    if (id == ParamData::snapshotParamId)
    {
        // a recall still on its way (a switch written in bulk, or not by an edit of its own) serves this switch
        // too, in its place
        if (! isRecallPending())
            recallSequence = nextFollowerSequence();

        triggerAsyncUpdate();
    }
}

void SolvaneParamsManager::beginParamGesture (AutomatableParamListener* source, int id)
{
    // a hand that takes a control acts on the row of a snapshot chosen before: its recall lands first
    // and the commands clicked before it
    if (isAnEditOfItsOwn (source) && ! isTheUnitsSetting (source))
        land (std::nullopt, isRecallPending() ? Kinds::all() : Kinds { Kind::command, Kind::recall });

    // What follows the edits of a step lands in that step, before a gesture that begins the next. A change made
    // outside any gesture belongs to no step, nor do its followers: they land as they come.
    if (isAnEditOfItsOwn (source) && undoManager.wouldBeginStep()
        && hasPendingFollowerMessagesOfAGesture())
        land (std::nullopt, { Kind::follower, Kind::recall });

    TdParamsManager::beginParamGesture (source, id);
}

bool SolvaneParamsManager::wouldChange (int id, float value) const
{
    const auto* slot = getAutomatableParameter (id);
    return slot != nullptr && std::isfinite (value) && differs (slot->snapToLegalValue (value), slot->value);
}

bool SolvaneParamsManager::mayBeWrittenOnItsWay (int id) const
{
    if (hasFollowerWriteOnItsWay (id))
        return true;

    // A band's auto-Q rule writes its bandwidth after a write of its switch or its gain; and whether a gain's write
    // sets off the rule is the switch's to say: a gain and a switch each land after what may write the other.
    for (int band = 0; band < 4; ++band)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            if (id == ParamIds::eqBandwidth (band, channel))
                return hasFollowerWriteOnItsWay (ParamIds::eqAutoQ (band, channel))
                    || hasFollowerWriteOnItsWay (ParamIds::eqGain (band, channel));

            if (id == ParamIds::eqGain (band, channel))
                return hasFollowerWriteOnItsWay (ParamIds::eqAutoQ (band, channel));

            if (id == ParamIds::eqAutoQ (band, channel))
                return hasFollowerWriteOnItsWay (ParamIds::eqGain (band, channel));
        }
    }

    return false;
}

bool SolvaneParamsManager::isAnEditOfItsOwn (const AutomatableParamListener* source) const noexcept
{
    return ! isInBulkWrite() && ! (source != nullptr && source->isFollower());
}

void SolvaneParamsManager::followerMessageLanded()
{
    undoManager.judgeStepOnceFollowersLanded();
}

void SolvaneParamsManager::setParamValueInGesture (int id, float value, AutomatableParamListener* source)
{
    beginParamGesture (source, id);
    setParamValue (source, id, value);
    endParamGesture (source, id);
}

void SolvaneParamsManager::resynchroniseChannels()
{
    BulkWriteScope bulk (*this);

    if (selectedChannel == 0)
        for (size_t k = 0; k < leftChannelIds.size(); ++k)
            setParamValueInGesture (rightChannelIds[k], getParamValue (leftChannelIds[k]));

    if (selectedChannel == 1)
        for (size_t k = 0; k < leftChannelIds.size(); ++k)
            setParamValueInGesture (leftChannelIds[k], getParamValue (rightChannelIds[k]));
}

void SolvaneParamsManager::setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value)
{
    if (isReadByCommands (id) && ! isInBulkWrite())
        land (std::nullopt, { Kind::command, Kind::recall });

    TdParamsManager::setNonAutomatableParamValue (source, id, value);

    if (id == ParamData::selectedChannel)
        selectedChannel = (int) value;
    else if (id == ParamData::linkedEngage && (bool) value && roundedMode (getParamValue (ParamData::eqModeParamId)) != 0)
        applyLinkedEngage();
}

void SolvaneParamsManager::restoreSetting (int id, const juce::var& value)
{
    if (auto* barrier = getBarrier (id))
        barrier->discardPending();

    if (getNonAutomatableParamValue (id).equalsWithSameType (value))
        return;

    // "LINKED ENGAGE" switched on by a load copies no switch onto the other: the state holds both as they were.
    TdParamsManager::setNonAutomatableParamValue (nullptr, id, value);

    if (id == ParamData::selectedChannel)
        selectedChannel = (int) value;
}

void SolvaneParamsManager::applyLinkedEngage()
{
    BulkWriteScope bulk (*this);

    if (selectedChannel == 1)
        setParamValueInGesture (ParamData::engageLParamId, getParamValue (ParamData::engageRParamId));
    else if (selectedChannel == 0)
        setParamValueInGesture (ParamData::engageRParamId, getParamValue (ParamData::engageLParamId));
}

//==============================================================================
void SolvaneParamsManager::handleAsyncUpdate()
{
    // on its own turn, what was started before the switch lands first (inside the door, that has landed already)
    if (recallSequence.has_value())
        land (*recallSequence - 1);

    // a host that reads the state from inside its callbacks must not land anything in the middle of the recall
    const juce::ScopedValueSetter<bool> landingNow (landing, true);
    const LandingScope landingIt (*this, recallSequence);
    const auto fullRecall = fullRecallRequested.exchange (false);
    const auto quiet = std::exchange (quietRecallPending, false);
    auto& row = preset.snapshots[(size_t) currentSnapshot];

    // the live channel mode survives a recall unless a loaded state asks for it
    if (! fullRecall)
        row[ParamData::eqModeParamId] = (float) roundedMode (getParamValue (ParamData::eqModeParamId));

    if (quiet)
        undoManager.setSuspended (true);

    {
        // however late it lands, the recall is part of its switch's step and begins none of its own
        BulkWriteScope bulk (*this);
        undoManager.setRecallLanding (true);

        for (int id = fullRecall ? ParamIds::eqMode : ParamIds::engageL; id < ParamData::snapshotParamId; ++id)
            setParamValueInGesture (id, row[(size_t) id]);

        undoManager.setRecallLanding (false);
    }

    if (quiet)
        undoManager.setSuspended (false);

    followerMessageLanded();
}

void SolvaneParamsManager::endFullRecallRequest()
{
    if (! isUpdatePending())
        fullRecallRequested = false;
}

//==============================================================================
bool SolvaneParamsManager::commandListenerCallback (TdCommand* command)
{
    if (command == nullptr)
        return false;

    const auto& name = command->getName();

    // what the command sets off (an undo's recall) belongs to its click
    const LandingScope landingIt (*this, getActionSequence());

    if (name == Ids::tdSolvane::copy) copy();
    else if (name == Ids::tdSolvane::paste) paste();
    else if (name == Ids::tdSolvane::pasteToAll) pasteToAll();
    else if (name == Ids::tdSolvane::undo) undo();
    else if (name == Ids::tdSolvane::redo) redo();
    else return false;

    return true;
}

void SolvaneParamsManager::copy()
{
    // the last edit's mirror and auto-Q bandwidth belong to what is copied, and so does a recall on its way
    land();

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        preset.clipboard[(size_t) id] = getParamValue (id);

    preset.clipboardFilled = true;
    setNonAutomatableParamValue (nullptr, ParamData::canPaste, true);
}

void SolvaneParamsManager::paste()
{
    if (! preset.clipboardFilled)
        return;

    // what follows the last edit lands before the paste, not over it
    land();

    BulkWriteScope bulk (*this);

    for (int id = 0; id < ParamData::snapshotParamId; ++id)
        setParamValueInGesture (id, preset.clipboard[(size_t) id]);
}

void SolvaneParamsManager::pasteToAll()
{
    if (! preset.clipboardFilled)
        return;

    land();

    const auto rowsBefore = preset.snapshots;

    {
        BulkWriteScope bulk (*this);

        for (int id = 0; id < ParamData::snapshotParamId; ++id)
        {
            for (auto& row : preset.snapshots)
                row[(size_t) id] = preset.clipboard[(size_t) id];

            setParamValueInGesture (id, preset.clipboard[(size_t) id]);
        }
    }

    // The values on show are in the history already; the other rows ride with the step, which they make even
    // when nothing on show changed.
    if (preset.snapshots != rowsBefore)
        undoManager.addTableChange (rowsBefore, preset.snapshots);
}

void SolvaneParamsManager::undo()
{
    // a mirror or bandwidth still on its way belongs to the step about to be undone; a recall on its way is a step
    // of its own, the one undone
    land();

    if (! undoManager.stepBack())
        return;

    // The step undone ends at the entry after the live one. Its redo gives back the rows as they are now: a recall
    // may have changed one since, outside the history.
    auto* change = undoManager.getTableChange (undoManager.getCurrentIndex() + 1);
    if (change != nullptr)
        change->after = preset.snapshots;

    std::optional<DorvelUndoManager::BroughtRow> brought;
    if (const auto* row = undoManager.getBroughtRow (undoManager.getCurrentIndex() + 1))
        brought = *row;

    applyUndoEntry (change != nullptr ? &change->before : nullptr);

    // The row the step's switch brought goes back to what it held before the switch: an edit that joined the
    // step changed it while on show, and so did the recall as it landed (the live mode kept, a default off its
    // table's steps snapped); both are undone with the switch, not left in a row out of sight.
    if (brought.has_value() && brought->row != currentSnapshot)
        for (int id = 0; id < ParamData::snapshotParamId; ++id)
            preset.snapshots[(size_t) brought->row][(size_t) id] = brought->before[(size_t) id];
}

void SolvaneParamsManager::redo()
{
    land();

    if (! undoManager.stepForward())
        return;

    // and an undo after it gives back the rows as they are now
    auto* change = undoManager.getTableChange (undoManager.getCurrentIndex());
    if (change != nullptr)
        change->before = preset.snapshots;

    applyUndoEntry (change != nullptr ? &change->after : nullptr);
}

void SolvaneParamsManager::applyUndoEntry (const DorvelPreset::SnapshotTable* rows)
{
    const juce::ScopedValueSetter<bool> applying (applyingHistoryEntry, true);
    undoManager.setSuspended (true);

    {
        BulkWriteScope bulk (*this);

        // a copy: the live entry tracks every write made below, and those must not change what is being applied
        const auto entry = undoManager.getLiveEntry();

        // a snapshot switch is applied first, so the restored values land in the row they belong to instead of
        // overwriting the row being left; the recall it starts must not open a step of its own
        if (differs (entry[ParamData::snapshotParamId], getParamValue (ParamData::snapshotParamId)))
        {
            quietRecallPending = true;
            setParamValueInGesture (ParamData::snapshotParamId, entry[ParamData::snapshotParamId]);

            // The recall that follows brings the row switched to; the step began with the entry's values, which
            // the row may no longer hold (a paste to all snapshots, a load): make the row hold them, so the
            // recall restores them and writes nothing else into the entry.
            auto& row = preset.snapshots[(size_t) currentSnapshot];

            for (int id = 0; id < ParamData::snapshotParamId; ++id)
                row[(size_t) id] = entry[(size_t) id];
        }

        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (differs (entry[(size_t) id], getParamValue (id)))
                setParamValueInGesture (id, entry[(size_t) id]);

        // The rows that the step changed beside the one on show come back as they were. The row on show keeps the
        // values just applied, except where its saved cell stands for the same value (a default kept unsnapped).
        // "SNAPSHOT" holds the current number in every row and stays.
        if (rows != nullptr)
        {
            for (int k = 0; k < ParamData::numSnapshots; ++k)
            {
                for (int id = 0; id < ParamData::snapshotParamId; ++id)
                {
                    const auto saved = (*rows)[(size_t) k][(size_t) id];
                    const auto showsSameValue = ! differs (getAutomatableParameter (id)->snapToLegalValue (saved),
                                                           getParamValue (id));

                    if (k != currentSnapshot || showsSameValue)
                        preset.snapshots[(size_t) k][(size_t) id] = saved;
                }
            }
        }
    }

    undoManager.setSuspended (false);
    undoManager.publishUndoState();
}
