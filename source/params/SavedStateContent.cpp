#include "SavedStateContent.h"

#include "BoundedValueTreeReader.h"
#include "LegacyValues.h"
#include "LegacyXmlState.h"
#include "NonAutomatableParams.h"
#include "ParamData.h"
#include "ParamRanges.h"

#include <cmath>

namespace
{
using namespace SavedStateFormat;

// An entry id or snapshot number: a whole number that fits an int, of any numeric variant type
// (or text holding one); nothing otherwise.
std::optional<int> wholeNumber (const juce::var& v)
{
    double d = 0.0;

    if (v.isInt() || v.isInt64() || v.isBool() || v.isDouble())
    {
        d = (double) v;
    }
    else if (v.isString())
    {
        const auto text = v.toString().trim();

        if (text.isEmpty() || ! text.containsOnly ("+-0123456789"))
            return std::nullopt;

        d = (double) text.getLargeIntValue();
    }
    else
    {
        return std::nullopt;
    }

    if (! std::isfinite (d) || d != std::floor (d) || d < (double) std::numeric_limits<int>::min()
        || d > (double) std::numeric_limits<int>::max())
        return std::nullopt;

    return (int) d;
}

struct Limits
{
    double lo, hi;
};

std::optional<Limits> settingLimits (int id)
{
    using namespace ParamData;

    switch (id)
    {
        case selectedChannel:
        case channelFocus:
        case hardwareAB:
        case snapshotVisible:
        case levelMeterType:
        case levelMeterPhTime:
        case shouldBeConnected:
        case graphScale:
        case linkedEngage:
        case analyserFreeze:
        case analyserOnOff:
        case auditingOption:
            return Limits { 0.0, 1.0 };
        case analyserResolution: return Limits { 6.0, 12.0 };
        case analyserSpeed:      return Limits { 0.0, 1.0 };
        case analyserSlope:      return Limits { -6.0, 6.0 };
        case analyserZoom:       return Limits { -120.0, -30.0 };
        case analyserIoRouteId:  return Limits { 0.0, 3.0 };
        default: return std::nullopt;
    }
}

// The editor scale: 0.5 to 2. Whole numbers in range keep their type; a non-finite number takes
// the default, since no nearest legal value exists for it.
std::optional<juce::var> limitScaleFactor (const juce::var& value)
{
    constexpr double lo = 0.5, hi = 2.0;

    if (value.isInt() || value.isInt64())
    {
        const auto v = (double) value;

        if (v >= lo && v <= hi)
            return value;

        return v > hi ? juce::var (value.isInt() ? juce::var ((int) hi) : juce::var ((juce::int64) hi)) : juce::var (lo);
    }

    if (value.isDouble() || value.isBool())
    {
        const auto v = (double) value;

        if (! std::isfinite (v))
            return NonAutomatableParams::makeDefault (ParamData::scaleFactor);

        return juce::var (juce::jlimit (lo, hi, v));
    }

    return std::nullopt;
}

// The serial number of the remembered unit: the unit reports a 16-bit word in which 0x8001 and up
// are negative (unreadable), so a unit's number is a whole number from 1 to 32768, and 0 means
// none. Anything else means none.
std::optional<juce::var> limitSerialNumber (const juce::var& value)
{
    constexpr double highest = 32768.0;
    const auto none = NonAutomatableParams::makeDefault (ParamData::connectedDevSn);

    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return none;

    const auto v = (double) value;

    if (! std::isfinite (v) || v != std::floor (v) || v < 0.0 || v > highest)
        return none;

    return value;
}

// What a saved state holds, with room to spare: 33 children of the root, 86 of a snapshot, 19 of
// the settings, three properties a node, no arrays, values that are numbers and names of a few
// dozen characters. Anything larger is no state of ours.
const BoundedValueTreeReader::Schema& stateSchema()
{
    static const BoundedValueTreeReader::Schema schema {
        { snapshotType, paramType, settingsType, settingType },
        juce::Identifier ("_"),
        { snapNoProperty, nameProperty, paramIdProperty, valueProperty },
        16,     // properties per node
        1024,   // children per node
        16384,  // nodes
        1024,   // array items
        1024    // bytes of one text or binary value
    };

    return schema;
}

// The range a stored value must lie in: the parameter's own, and the 32 snapshots for "SNAPSHOT".
Limits paramLimits (int id)
{
    if (id == snapshotParamId)
        return { 0.0, (double) (numSnapshots - 1) };

    const auto range = ParamRanges::getRangeForParam (id);
    return { range.start, range.end };
}
} // namespace

std::optional<SavedStateContent> SavedStateContent::read (const void* data, size_t numBytes,
                                                          const SnapshotTable& currentTable)
{
    SavedStateContent content;
    const auto xml = LegacyXmlState::read (data, numBytes);

    if (xml.kind == LegacyXmlState::Kind::withoutValues)
        return std::nullopt;

    if (xml.kind == LegacyXmlState::Kind::values)
    {
        content.form = Form::legacyXml;
        content.legacyValues = xml.values;
        return content;
    }

    const auto root = BoundedValueTreeReader::read (data, numBytes, { legacyRootType, currentRootType }, stateSchema());

    if (! root.isValid())
        return std::nullopt;

    content.form = root.hasType (identifiers().legacyRoot) ? Form::legacyTree : Form::current;
    content.snapshots = currentTable;
    content.readTree (root);
    return content;
}

void SavedStateContent::readTree (const juce::ValueTree& root)
{
    for (const auto& child : root)
    {
        if (child.hasType (identifiers().snapshot))
            readSnapshot (child);
        else if (child.hasType (identifiers().settings))
            readSettings (child);
    }
}

void SavedStateContent::readSnapshot (const juce::ValueTree& snapshot)
{
    const auto& ids = identifiers();
    const auto* snapNo = snapshot.getPropertyPointer (ids.snapNo);
    const auto row = snapNo != nullptr ? wholeNumber (*snapNo) : std::optional<int> (0);

    if (! row || *row < 0 || *row >= numSnapshots)
        return;

    for (int position = 0; position < snapshot.getNumChildren(); ++position)
    {
        const auto param = snapshot.getChild (position);

        if (! param.hasType (ids.param))
            continue;

        const auto* idValue = param.getPropertyPointer (ids.paramId);
        const auto id = idValue != nullptr ? wholeNumber (*idValue) : std::nullopt;

        if (! id || *id < 0 || *id >= numParams)
            continue;

        snapshots[(size_t) *row][(size_t) *id] = storedValue (*id, position, param.getPropertyPointer (ids.value));
    }
}

// The value a "PARAM" entry leaves in the table. A missing value takes the default at the entry's
// position, and so does an unusable one (non-finite; outside the range in the current form). Old
// values that translate outside the range are limited to it, as recalling them would snap them.
// "SNAPSHOT" keeps any finite value here: the reader recalls the current snapshot when row 0's
// lies outside 0..31, and then writes the recalled row's number into the column.
float SavedStateContent::storedValue (int id, int position, const juce::var* value) const
{
    const auto limits = paramLimits (id);
    const auto limit = [&] (float v) { return (float) juce::jlimit (limits.lo, limits.hi, (double) v); };

    if (form == Form::legacyTree)
    {
        auto old = value != nullptr ? toStoredFloat ((double) *value) : LegacyValues::defaultValue (position);

        if (! std::isfinite (old))
            old = LegacyValues::defaultValue (position);

        const auto translated = LegacyValues::translate (id, old);
        return limit (id == snapshotParamId ? std::nearbyint (translated) : translated);
    }

    if (value != nullptr)
    {
        const auto v = toStoredFloat ((double) *value);
        const auto inRange = (double) v >= limits.lo && (double) v <= limits.hi;

        if (std::isfinite (v) && (inRange || id == snapshotParamId))
            return v;
    }

    return limit (getDefaultParamValue (position));
}

void SavedStateContent::readSettings (const juce::ValueTree& settingsTree)
{
    const auto& ids = identifiers();

    for (const auto& entry : settingsTree)
    {
        const auto* idValue = entry.getPropertyPointer (ids.paramId);

        if (idValue == nullptr)
            continue;

        auto id = wholeNumber (*idValue);

        if (! id)
            continue;

        if (form == Form::legacyTree)
        {
            // Old lists lack today's ids MOUSE DRAG FILTER to MOUSE OVER PARAM.
            if (*id < 0 || *id >= numSettings)
                continue;

            if (*id >= ParamData::mouseDragFilter)
                *id += ParamData::mouseOverParam + 1 - ParamData::mouseDragFilter;
        }

        if (*id < 0 || *id >= numSettings || isNeverRestoredSetting (*id))
            continue;

        Setting setting;
        setting.id = *id;

        if (const auto* value = entry.getPropertyPointer (ids.value))
        {
            auto limited = limitSetting (*id, *value);

            if (! limited)
                continue;

            setting.value = *limited;
            setting.hasValue = true;
        }

        settings.push_back (std::move (setting));
    }
}

std::optional<juce::var> SavedStateContent::limitSetting (int id, const juce::var& value)
{
    if (id == ParamData::scaleFactor)
        return limitScaleFactor (value);

    if (id == ParamData::connectedDevSn)
        return limitSerialNumber (value);

    const auto limits = settingLimits (id);

    if (! limits)
        return value;

    if (value.isBool())
    {
        if (limits->lo <= 0.0 && limits->hi >= 1.0)
            return value;

        return juce::var ((int) juce::jlimit (limits->lo, limits->hi, (double) value));
    }

    if (value.isInt())
        return juce::var ((int) juce::jlimit (limits->lo, limits->hi, (double) (int) value));

    if (value.isInt64())
        return juce::var ((juce::int64) juce::jlimit (limits->lo, limits->hi, (double) (juce::int64) value));

    if (value.isDouble() && std::isfinite ((double) value))
        return juce::var (juce::jlimit (limits->lo, limits->hi, (double) value));

    return std::nullopt;
}
