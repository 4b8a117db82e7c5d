#include "TdDawParameter.h"

#include "ParamRanges.h"

#include <cmath>

TdDawParameter::TdDawParameter (TdParamsManager& m, int paramId, const juce::String& name, const juce::String& parameterID,
                                juce::NormalisableRange<double> r, float defaultValue, const juce::String& l, Category c)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterID, 1 }, name),
      manager (m), id (paramId), range (std::move (r)), label (l), category (c)
{
    defaultPosition = positionOf (ParamRanges::snapToLegalValue (range, (double) defaultValue));
    value.store (defaultPosition);
}

TdDawParameter::~TdDawParameter() = default;

thread_local const TdDawParameter* TdDawParameter::beingToldToHost = nullptr;

float TdDawParameter::positionOf (double realValue) const
{
    // beyond an end, infinities included, is at that end; NaN has no place in the range
    if (std::isnan (realValue))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, (float) range.convertTo0to1 (juce::jlimit (range.start, range.end, realValue)));
}

float TdDawParameter::getSnappedRealValue (float position) const
{
    const auto clamped = std::isfinite (position) ? juce::jlimit (0.0, 1.0, (double) position) : 0.0;
    return (float) ParamRanges::snapToLegalValue (range, range.convertFrom0to1 (clamped));
}

//==============================================================================
float TdDawParameter::getValue() const
{
    return value.load();
}

void TdDawParameter::setValue (float newPosition)
{
    // a non-finite position would reach the model as a non-finite value
    if (! std::isfinite (newPosition))
        return;

    // our own notice to the host carries the position just stored: nothing travels back into the model
    if (beingToldToHost == this)
        return;

    // On the message thread (or a host thread holding it) the write takes effect at once, so a host that
    // writes and then reads or restores the state finds its write in place, in order. The check reads two
    // atomics: safe on the audio thread, where the write is handed over instead.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        // its own write still waiting collapses into this one
        hostWritePending.store (false, std::memory_order_release);

        // What the host started before (a restore handed over, a recall) lands first; the write then stands over
        // it. Whether it changes anything is judged only then, against the model: the position read back may be
        // a write collapsed here, or about to change.
        manager.land (manager.latestSequence());
        const auto shown = positionOf (ParamRanges::snapToLegalValue (range, (double) manager.getParamValue (id)));
        value.store (newPosition);

        if (shown == newPosition)
            return;

        applyHostPosition();
        return;
    }

    // Off the message thread the position read back may be stale (something on its way will change it), so even
    // a write of the same position takes its place in the order; it changes nothing when nothing came before it.
    value.store (newPosition);

    // kept apart from the position shown: a change of the model landing before this write must not replace it
    pendingPosition.store (newPosition, std::memory_order_relaxed);
    hostWriteSequence.store (manager.nextHostWriteSequence(), std::memory_order_release);
    hostWritePending.store (true, std::memory_order_release);
    manager.hostWriteArrived();
}

void TdDawParameter::landPendingHostWrite()
{
    if (! hostWritePending.exchange (false, std::memory_order_acq_rel))
        return;

    value.store (pendingPosition.load (std::memory_order_relaxed));
    applyHostPosition();
}

void TdDawParameter::applyHostPosition()
{
    manager.setParamValue (this, id, (float) range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (double) value.load())));
}

float TdDawParameter::getDefaultValue() const
{
    return defaultPosition;
}

juce::String TdDawParameter::getName (int) const
{
    return name;
}

juce::String TdDawParameter::getLabel() const
{
    return label;
}

juce::AudioProcessorParameter::Category TdDawParameter::getCategory() const
{
    return category;
}

juce::String TdDawParameter::getText (float position, int) const
{
    const auto real = getSnappedRealValue (position);

    if (textFunction)
        return textFunction (real);

    return juce::String ((double) real, 2);
}

float TdDawParameter::positionOfValueWord (const juce::String& text) const
{
    if (! textFunction || ! text.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        return -1.0f;

    // the words of the texts (ENGAGED, BYPASSED, DUAL MONO, WIDE, SHARP, BROAD ...) name values of the range's ends
    // or, for stepped ranges, of its steps
    juce::Array<double> candidates { range.start, range.end };

    if (range.interval > 0.0)
        for (auto v = range.start + range.interval; v < range.end; v += range.interval)
            candidates.add (v);

    const auto wanted = text.trim();

    for (auto v : candidates)
        if (textFunction ((float) v).equalsIgnoreCase (wanted))
            return positionOf (v);

    return -1.0f;
}

float TdDawParameter::getValueForText (const juce::String& text) const
{
    if (const auto wordPosition = positionOfValueWord (text); wordPosition >= 0.0f)
        return wordPosition;

    auto t = text.trimStart();

    if (label.isNotEmpty() && t.endsWith (label))
        t = t.dropLastCharacters (label.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    // "Q = 1.6", the bandwidth text, reads as its number
    if (t.startsWithIgnoreCase ("Q") && t.substring (1).trimStart().startsWithChar ('='))
        t = t.fromFirstOccurrenceOf ("=", false, false).trimStart();

    const auto number = t.initialSectionContainingOnly ("0123456789.,-");
    auto real = number.replaceCharacter (',', '.').getDoubleValue();

    // texts in kilohertz ("38 kHz", "2.01 kHz") read back in hertz
    if (t.substring (number.length()).trimStart().startsWithIgnoreCase ("k"))
        real *= 1000.0;

    // a number beyond a double reads as an infinity and goes to the range's end; one that is no number moves nothing
    if (std::isnan (real))
        return getValue();

    return positionOf (real);
}

//==============================================================================
void TdDawParameter::paramValueChanged (int, float newValue)
{
    const auto position = positionOf (ParamRanges::snapToLegalValue (range, (double) newValue));
    value.store (position);

    // a host saving now hears of it once its save has returned
    if (manager.areHostNoticesHeld())
    {
        manager.holdHostNotice (id, TdParamsManager::HostNotice::change);
        return;
    }

    // the setValue inside passes nothing back into the model
    const juce::ScopedValueSetter<const TdDawParameter*> telling (beingToldToHost, this);
    setValueNotifyingHost (position);
}

void TdDawParameter::tellHost (TdParamsManager::HostNotice notice)
{
    switch (notice)
    {
        case TdParamsManager::HostNotice::begin:  beginChangeGesture(); break;
        case TdParamsManager::HostNotice::change: sendValueChangedMessageToListeners (value.load()); break;
        case TdParamsManager::HostNotice::end:    endChangeGesture(); break;
    }
}

void TdDawParameter::showModelValue (float realValue)
{
    if (value.load() != positionOf (ParamRanges::snapToLegalValue (range, (double) realValue)))
        paramValueChanged (id, realValue);
}

void TdDawParameter::paramGestureChanged (int, bool starting)
{
    if (manager.areHostNoticesHeld())
    {
        manager.holdHostNotice (id, starting ? TdParamsManager::HostNotice::begin : TdParamsManager::HostNotice::end);
        return;
    }

    if (starting)
        beginChangeGesture();
    else
        endChangeGesture();
}
