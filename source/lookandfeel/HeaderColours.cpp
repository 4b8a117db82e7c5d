#include "HeaderColours.h"

#include <cmath>

namespace HeaderColours
{
float getButtonOpacity (bool inRadioGroup, bool isOn, bool isHighlighted, bool isDown) noexcept
{
    constexpr float full = 1.0f, hovered = 0.55f, idle = 0.30f;

    if (inRadioGroup)
    {
        if (isOn || isDown)
            return full;

        return isHighlighted ? hovered : idle;
    }

    if (isOn)
        return isDown ? hovered : full;

    if (isDown)
        return full;

    return isHighlighted ? hovered : idle;
}

juce::uint8 opacityToAlphaByte (float a) noexcept
{
    if (! (a > 0.0f))
        return 0;

    if (a >= 1.0f)
        return 0xff;

    // in single precision, where 0.30f * 255 is exactly 76.5 (in double it lies just above and would give 0x4D, as
    // JUCE's own float alpha, which rounds halves up, does)
    return (juce::uint8) std::nearbyint (a * 255.0f);
}

void setButtonColour (juce::Button* button, juce::Graphics& g, const bool& isHighlighted, const bool& isDown)
{
    const auto inRadioGroup = button != nullptr && button->getRadioGroupId() != 0;
    const auto isOn = button != nullptr && button->getToggleState();

    g.setColour (textColour.withAlpha (opacityToAlphaByte (getButtonOpacity (inRadioGroup, isOn, isHighlighted, isDown))));
}
} // namespace HeaderColours
