#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The dB scale beside a pair of level meters: one label per step from the top of the scale down to its bottom,
    built as glyph outlines when laid out. Positive levels carry a "+".

    Message thread only. */
class IOMeterRuller : public juce::Component
{
public:
    IOMeterRuller (int topDb, int bottomDb, int stepDb);
    ~IOMeterRuller() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes a new scale; it shows at the next resized(). */
    void setScale (int newTopDb, int newBottomDb, int newStepDb) noexcept;

    int getTopDb() const noexcept { return topDb; }
    int getBottomDb() const noexcept { return bottomDb; }
    int getStepDb() const noexcept { return stepDb; }

    /** One path per label, top first. */
    const std::vector<juce::Path>& getLabels() const noexcept { return labels; }

    /** The distance between two labels for the current height and scale. */
    int getLabelSpacing() const noexcept;

    /** The text of a level's label. */
    static juce::String labelText (int db);

    static constexpr float labelHeight = 18.0f;

private:
    int topDb = 3;
    int bottomDb = -15;
    int stepDb = 3;
    std::vector<juce::Path> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeterRuller)
};
