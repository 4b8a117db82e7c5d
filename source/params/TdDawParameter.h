#pragma once

#include "TdParamsManager.h"
#include "ValueTexts.h"

/** The host-visible twin of one automatable id: holds the host's normalised position of the value the manager holds
    in real units, hands host writes to the message thread, reports the manager's changes and gestures to the host,
    and turns positions into texts and back.

    setValue/getValue: any thread, the audio thread included (one atomic float and a flag). getText, getValueForText
    and the accessors: any thread. Everything else: message thread. */
class TdDawParameter : public juce::AudioProcessorParameterWithID,
                       public TdParamsManager::AutomatableParamListener
{
public:
    TdDawParameter (TdParamsManager& manager, int id, const juce::String& name, const juce::String& parameterID,
                    juce::NormalisableRange<double> range, float defaultValue, const juce::String& label = {},
                    Category category = genericParameter);

    ~TdDawParameter() override;

    /** The owner gives the text of real values after construction; without one, texts have two decimals. */
    void setTextFunction (ValueTexts::FloatToTextFunction f) { textFunction = std::move (f); }

    const juce::NormalisableRange<double>& getRange() const noexcept { return range; }
    int getParamId() const noexcept { return id; }

    /** The host position's value in real units, snapped to the range. */
    float getSnappedRealValue (float position) const;

    //==============================================================================
    float getValue() const override;
    void setValue (float newPosition) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float position, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override { return false; }
    bool isAutomatable() const override { return true; }
    bool isMetaParameter() const override { return true; }
    Category getCategory() const override;

    //==============================================================================
    void paramValueChanged (int id, float value) override;
    void paramGestureChanged (int id, bool starting) override;
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::AutomatableParamListener::paramGestureChanged;
    SourceKind getSourceKind() const noexcept override { return SourceKind::host; }

    /** Message thread, the door's (TdParamsManager::land): passes the latest host write from another thread, if any,
        to the manager with this parameter as the source. */
    void landPendingHostWrite();

    /** Message thread: makes the host position the one of the model's value, telling the host only when it
        differs. A state load calls it for every id, so that no host position that merely snaps to the loaded
        value (one the host wrote between two steps) stays behind. */
    void showModelValue (float realValue);

    /** Tells the host now what it was not told while it saved. Message thread. */
    void tellHost (TdParamsManager::HostNotice notice);

    /** Whether a host write from another thread waits, and its place in the order of host writes. */
    bool hasPendingHostWrite() const noexcept { return hostWritePending.load (std::memory_order_acquire); }
    std::uint64_t getPendingHostWriteSequence() const noexcept { return hostWriteSequence.load (std::memory_order_acquire); }

protected:
    /** The position of a real value, clamped to 0..1 (infinities too); NaN gives 0. */
    float positionOf (double realValue) const;

    /** The position of a text that names one of the values this parameter's texts produce, or -1. */
    float positionOfValueWord (const juce::String& text) const;

private:
    void applyHostPosition();

    ValueTexts::FloatToTextFunction textFunction;
    TdParamsManager& manager;
    const int id;
    const juce::NormalisableRange<double> range;
    const juce::String label;
    const Category category;
    float defaultPosition = 0.0f;

    // written by the host on any thread, read on the message thread
    std::atomic<float> value { 0.0f };

    // the parameter whose own notice to the host runs on this thread (setValueNotifyingHost calls setValue)
    static thread_local const TdDawParameter* beingToldToHost;
    std::atomic<float> pendingPosition { 0.0f };
    std::atomic<bool> hostWritePending { false };
    std::atomic<std::uint64_t> hostWriteSequence { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdDawParameter)
};
