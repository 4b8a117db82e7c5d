#pragma once

#include "lookandfeel/FigmaShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** The strip of 32 snapshot buttons, two rows of sixteen, each showing its number in a two-digit segment display.
    Clicking one selects it (a radio group); the selected one is lit in full colour, the others dimmed. It knows no
    parameter: its owner selects a button from outside without notification and hears clicks through
    onSnapshotSelected.

    Message thread. */
class TdSnapshots : public juce::Component
{
public:
    static constexpr int numButtons = 32;
    static constexpr int radioGroupId = 897132;

    /** One snapshot button: the number in two slanted segment cells on a dark rounded plate with an inner shadow. */
    class SnapshotNumber : public juce::Button
    {
    public:
        explicit SnapshotNumber (int number);
        ~SnapshotNumber() override;

        /** Where the plate lies, in the button's coordinates; the strip sets it before laying the button out. */
        void setGlyphArea (juce::Rectangle<float> area) { glyphArea = area; }
        juce::Rectangle<float> getGlyphArea() const noexcept { return glyphArea; }

        int getNumber() const noexcept { return number; }
        const juce::Path& getLitPath() const noexcept { return litPath; }
        const juce::Path& getGhostPath() const noexcept { return ghostPath; }
        const juce::AffineTransform& getGlyphTransform() const noexcept { return glyphTransform; }

        /** The colour the number is lit in now. */
        juce::Colour getLitColour() const;

        void resized() override;

    protected:
        void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    private:
        void prepareShadow (float pixelScale);

        int number;
        juce::Path ghostPath;
        juce::Path litPath;
        juce::AffineTransform glyphTransform;
        juce::Rectangle<float> glyphArea;
        FigmaShadow shadow { juce::Colour (0xff000000), 0, 2, 5, 0 };
        juce::Colour backgroundColour { 0xff111111 };
        juce::Colour digitColour { 0xfff32426 };

        // The plate's inner shadow, rendered once per size and display scale.
        juce::Image shadowImage;
        float shadowScale = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotNumber)
    };

    TdSnapshots();
    ~TdSnapshots() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    SnapshotNumber& getButton (int index) { return *buttons[(size_t) index]; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    /** A button was clicked and is on afterwards (also when it already was): its 0-based index. */
    std::function<void (int)> onSnapshotSelected;

private:
    std::array<std::unique_ptr<SnapshotNumber>, numButtons> buttons;
    juce::Colour backgroundColour { 0xff1d1c1c };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdSnapshots)
};
