#pragma once

#include "MenuBarShapeButton.h"
#include "lookandfeel/DisplayFrameAttachment.h"

#include <memory>

/** The USB indicator of the menu bar: steady in the active colour while this instance is connected to a unit,
    alternating idle and active colours every blinkIntervalMs (starting idle) while it is not but a unit is listed,
    steady idle otherwise. The blink steps on display frames of the given clock, and only while it blinks.

    Message thread. The clock must outlive the button. */
class MenuBarUsbButton : public MenuBarShapeButton
{
public:
    explicit MenuBarUsbButton (int blinkIntervalMs = 500, FrameClock& clock = FrameClock::getDefault());
    ~MenuBarUsbButton() override;

    /** Takes the idle (button) and active (device) colours as well as the base's. */
    void setColours (const MainMenuColours& colours) override;

    /** This instance is connected to a unit. An unchanged value does nothing. */
    void setConnected (bool isConnected);

    /** The connection manager lists at least one unit. An unchanged value does nothing. */
    void setDevicesPresent (bool arePresent);

    bool isBlinking() const noexcept { return frames != nullptr; }
    bool isBlinkOn() const noexcept { return blinkOn; }

private:
    void updateBlinkState();
    void frame (double nowMs);
    void showPhase();

    FrameClock& clock;
    bool connected = false;
    bool devicesPresent = false;
    juce::uint32 idleColour = 0;
    juce::uint32 activeColour = 0;
    bool blinkOn = false;
    int blinkIntervalMs = 500;

    double phaseStartMs = 0.0;
    std::unique_ptr<DisplayFrameAttachment> frames;   // present only while blinking

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarUsbButton)
};
