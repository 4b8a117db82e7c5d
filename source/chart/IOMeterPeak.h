#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The peak-hold diode of a level meter: one white diode on the diode grid of the bar beneath it, at the held level.
    It is the base of IOMeter, which shares its diode grid and level mapping.

    The level (`value`) is in dB relative to the top of the scale, 0 or below; its owner limits it to -range..0.
    The meter keeps no time behaviour of its own: the unit sends the held level as a value of its own.

    Message thread only. */
class IOMeterPeak : public juce::Component
{
public:
    /** Which ends of a diode are rounded: the left bar of a pair, the right one, or both ends. */
    enum ChannelType
    {
        left = 0,
        right = 1,
        single = 2
    };

    explicit IOMeterPeak (int channelType);
    ~IOMeterPeak() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Sets the level (dB below the top of the scale) and repaints this meter alone. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }

    /** The dB shown over the full height; the diodes per dB follow it. */
    void setRangeDb (float newRange);
    float getRangeDb() const noexcept { return rangeDb; }

    int getNumDiodes() const noexcept { return numDiodes; }
    float getDiodesPerDb() const noexcept { return diodesPerDb; }
    float getDiodePitch() const noexcept { return diodePitch; }

    /** The unlit diodes counted from the top for the current value. */
    int getNumDarkDiodes() const noexcept { return darkDiodes (value, diodesPerDb, numDiodes); }

    /** min (numDiodes, max (0, -nearest (diodesPerDb * value))), nearest rounding halves to even. */
    static int darkDiodes (float value, float diodesPerDb, int numDiodes) noexcept;

    /** Sets the diode height to 5 and returns the outline of one diode of this component's width at the top,
        rounded at the ends the channel type asks for; empty for an unknown type. */
    juce::Path createDiode();

    const juce::Path& getDiode() const noexcept { return diode; }

    static constexpr float laidOutPitch = 6.0f;

protected:
    /** The layout shared with IOMeter: pitch, diode count, diodes per dB and the diode outline. */
    void layOutDiodes();

    const int channelType;
    float diodeHeight = 4.5f;
    float diodePitch = 5.0f;
    int numDiodes = 54;
    float diodesPerDb = 3.0f;
    float rangeDb = 18.0f;
    float value = -100.0f;
    juce::Path diode;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeterPeak)
};
