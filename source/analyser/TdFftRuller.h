#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

/** A level and frequency scale for an analyser, with a cursor readout on soft bubbles. Every text
    is held as glyph outlines and rebuilt only when a dirty flag asks for it.

    The owner sets the ranges, boxes, fonts, readout anchors, cursor state and bubble images
    directly and raises the dirty flags; after any change the cursor readout shows, it calls
    updateCursorReadout(), so that painting only draws the readout built there.

    Message thread only. */
class TdFftRuller
{
public:
    struct Box
    {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };

    TdFftRuller() = default;
    virtual ~TdFftRuller() = default;

    virtual void setChartRulerBounds (const int& x, const int& y, const int& width, const int& height);
    virtual void drawRullerOnlySpecial (juce::Graphics& g);
    /** Draws the readout last built by updateCursorReadout(), while the cursor is visible. */
    virtual void drawRullerOnlyCursor (juce::Graphics& g);
    virtual void updateTextPath (juce::Path& path);
    virtual void updateLinesPath (juce::Path& path);
    virtual void updateCoursorTextPath (juce::Path& path);
    virtual void updateSpecialPath (juce::Path& path);

    /** Places the readout's bubbles and builds its text outlines for the cursor, ranges, boxes and
        fonts as they now stand. */
    void updateCursorReadout();

    /** 5 dB below a 40 dB range, 10 dB below 100 dB, else 20 dB. */
    static float labelStep (float rangeDb) noexcept;

    /** Default double-to-text form of a level label (-10, not -10.0). */
    static juce::String levelLabelText (float db);

    /** The level readout: one decimal while it reads below 100 in size (-12.3), else the nearest
        integer (-104). */
    static juce::String levelReadoutText (float db);

    /** The frequency readout to three figures, "k" once from 1 kHz up: 56.3, 563, 5.63k, 12.5k. */
    static juce::String frequencyReadoutText (float hz);

    /** Level of a row, and frequency of a column, on the current ranges. */
    float levelAtRow (float row) const noexcept;
    float frequencyAtColumn (float x) const noexcept;
    float rowOfLevel (float db) const noexcept;

    juce::Colour textColour { juce::Colours::white };
    juce::Colour cursorTextColour { juce::Colours::white };
    juce::Colour specialColour { juce::Colours::white };
    float minDb = -90.0f, maxDb = -0.0f;
    float minFrequency = 10.0f, maxFrequency = 30000.0f;
    float width = 1000.0f, height = 200.0f;
    Box labelBox, frequencyLabelBox, dbReadoutBox, frequencyReadoutBox;
    juce::Font labelFont { 20.0f }, readoutFont { 20.0f };
    float lineThickness = 0.25f;
    std::atomic<bool> textDirty { false }, linesDirty { false }, specialDirty { false };
    juce::Path linesPath, textPath, specialPath, cursorTextPath;
    bool cursorVisible = false;
    float cursorY = 0.0f, cursorX = 0.0f;
    float dbReadoutX = 0.0f, dbReadoutY = 0.0f;
    float frequencyReadoutX = 0.0f, frequencyReadoutY = 0.0f;
    juce::Image frequencyBubble, dbBubble;

    /** Where the readout's bubbles and texts lie (empty: not shown), as last built. */
    juce::Rectangle<float> frequencyReadoutShown, levelReadoutShown;

protected:
    template <typename Fn>
    void forEachLabelLevel (Fn&& fn) const
    {
        const auto step = labelStep (maxDb - minDb);

        for (int i = 1;; ++i)
        {
            const auto v = maxDb - (float) i * step;

            if (v <= minDb)
                break;

            fn (v);
        }
    }

    /** Sets frequencyReadoutShown and levelReadoutShown for the cursor as it stands. */
    virtual void placeCursorReadout();

    void addLevelReadout (juce::Path& path, juce::Justification justification) const;
    void addFrequencyReadout (juce::Path& path) const;
    Box frequencyReadoutArea() const noexcept;
    Box dbReadoutArea() const noexcept;
    static void drawBubble (juce::Graphics& g, const juce::Image& bubble, juce::Rectangle<float> area);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftRuller)
};
