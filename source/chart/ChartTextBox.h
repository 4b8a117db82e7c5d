#pragma once

#include "chart/FilterEngageButton.h"
#include "chart/HandleValueTextBox.h"
#include "lookandfeel/HiddenEditorCloser.h"
#include "params/TdParamsManager.h"

#include <array>
#include <vector>

class ChartHandle;
class SolvaneParamsManager;

/** The value box of one section of one channel: one to three value fields over a cached
    background, and the section's engage button. Its handle owns, sizes and shows it; it is a child
    of the curve root's component, whose space is the chart surface's. The box takes no mouse
    input: the chart surface tells it where the pointer is (mouseEntered) and the handle hands the
    events to the child that call returned.

    Each section kind (SectionValueBoxes.h) describes itself with a Kind: its parameters, how each
    field writes and reads its value, its layout and the cache keys and glow of its background.

    Typed values and the engage button's click are user edits: each write is one host gesture of
    its own, with the box as source. A typed value is confirmed as the filter boxes' rows confirm
    theirs: by Return, Tab, Shift+Tab or a click elsewhere; a field that goes out of sight drops it.

    Listening: the box registers for its parameters when built (called back at once, so the texts
    and the bypass show at once) and unregisters when destroyed.

    Message thread only.
*/
class ChartTextBox : public juce::Component,
                     public TdParamsManager::AutomatableParamListener
{
public:
    /** How a field writes the value of its parameter (after a change, and after typing). */
    enum class Format
    {
        hertz,              // "120 Hz"
        percent,            // "40 %"; typed values become whole numbers
        wholeKilohertz,     // "2 kHz"; typed in hertz or with k
        offsetKilohertz,    // "0.95 kHz" after a change (5 Hz below), "0.96 kHz" typed
        plain,              // "-3.5"
        bandwidth,          // "2.0 BW" after a change, "2.0" typed
        highBoostBandwidth  // "SHARP", "BROAD" or "2.0 BW"
    };

    struct Field
    {
        int valueSlot; // 1, 2 or 3: which of the section's values it shows
        Format format;
        juce::Justification justification;
    };

    struct Kind
    {
        std::array<int, 4> leftIds;  // bypass, values 1 to 3 of the left channel; -1 where absent
        int leftSection;              // ParamData::FilterHandleId of the left channel
        std::vector<Field> fields;    // top to bottom
        juce::Rectangle<int> engageBounds;
        long long engagedKey, bypassedKey;
        juce::Colour colour;
        int glowBlur;                 // image pixels; 0 means the row height
        bool registersBypassLast;
    };

    ChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle, Kind kind);
    ~ChartTextBox() override;

    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void paramValueChanged (int id, float value) override;

    /** Updates the hover state of the button and the fields for a pointer at p (in the parent's
        coordinates) and returns the child under it: the engage button, a field, or null.
    */
    juce::Component* mouseEntered (const juce::Point<int>& p);

    int getNumFields() const noexcept { return valueLabels.size(); }
    HandleValueTextBox& getField (int i) { return *valueLabels[i]; }
    FilterEngageButton& getEngageButton() noexcept { return engageButton; }
    bool isBypassed() const noexcept { return bypassed; }
    bool isMouseInsideBox() const noexcept { return mouseInsideBox; }
    bool isMouseOverEngageButton() const noexcept { return mouseOverEngageButton; }
    const std::array<juce::Image, 2>& getBackgroundImages() const noexcept { return backgroundImages; }
    const std::array<int, 4>& getParamIds() const noexcept { return paramIds; }

    /** Ends every gesture a field holds open, for a press or wheel burst whose end will not come. */
    void endFieldGestures();

    /** The section's values at their ranges' snapping, as the field writes them after typing. */
    static juce::String typedText (Format format, float value);

    /** The text after a change from elsewhere; held receives the value the field carries on from. */
    static juce::String changeText (Format format, float value, float& held);

    /** The unit the parser is given for a field. */
    static juce::String unitFor (Format format);

protected:
    SolvaneParamsManager& paramsManager;
    const int channel;

private:
    float currentParam (int id) const;
    void reactToBypass (float value);
    void engageClicked();
    void typedValue (int fieldIndex);
    void renderBackgrounds (int rowHeight);

    const Kind kind;
    std::array<juce::Image, 2> backgroundImages;
    std::array<int, 4> paramIds { -1, -1, -1, -1 };
    const float scale = 1.25f;
    juce::OwnedArray<HandleValueTextBox> valueLabels;

    // A box that goes out of sight (the hover moved on, its channel went, the chart or the window hid) takes its
    // fields' editors with it, dropping what was typed: an editor left open there would take keys unseen, and its
    // value could land after the box stood for something else. Destroyed before the fields. (visibilityChanged
    // covers the box itself, also without a window.)
    juce::OwnedArray<HiddenEditorCloser> editorClosers;
    FilterEngageButton engageButton;
    bool mouseInsideBox = false;
    bool mouseOverEngageButton = false;
    bool bypassed = true;
    std::vector<juce::NormalisableRange<double>> valueRanges;
    std::vector<int> registeredIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartTextBox)
};
