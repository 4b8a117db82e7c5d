/*
 * Colours the indicator by rewriting the base's normalColour: showPhase picks the active or idle
 * colour from blinkOn. updateBlinkState recomputes the state from connected and devicesPresent,
 * and creates a frame attachment only for the blinking state. frame then flips blinkOn once for
 * each whole interval elapsed since phaseStartMs.
 */
#include "MenuBarUsbButton.h"

MenuBarUsbButton::MenuBarUsbButton (int intervalMs, FrameClock& c)
    : clock (c),
      blinkIntervalMs (intervalMs)
{
}

MenuBarUsbButton::~MenuBarUsbButton() = default;

void MenuBarUsbButton::setColours (const MainMenuColours& c)
{
    idleColour = c.buttonColour;
    activeColour = c.deviceActiveColour;
    MenuBarShapeButton::setColours (c);
    // The base takes its colours first; showPhase then overwrites normalColour with the colour of
    // the current phase.
    showPhase();
}

void MenuBarUsbButton::setConnected (bool isConnected)
{
    if (isConnected == connected)
        return;

    connected = isConnected;
    updateBlinkState();
}

void MenuBarUsbButton::setDevicesPresent (bool arePresent)
{
    if (arePresent == devicesPresent)
        return;

    devicesPresent = arePresent;
    updateBlinkState();
}

void MenuBarUsbButton::updateBlinkState()
{
    // The attachment is dropped before anything else, so a state change leaves no old frame
    // callback running. A connected button starts on; a blinking one starts off, in the idle
    // colour.
    frames.reset();
    blinkOn = connected;

    if (! connected && devicesPresent)
    {
        phaseStartMs = clock.nowMs();
        frames = std::make_unique<DisplayFrameAttachment> (*this, [this] (double now) { frame (now); }, clock);
    }

    showPhase();
}

void MenuBarUsbButton::frame (double nowMs)
{
    // At least 1 ms, so the catch-up loop below always advances.
    const auto interval = (double) juce::jmax (1, blinkIntervalMs);

    if (nowMs - phaseStartMs < interval)
        return;

    // A late frame catches up on the phases it missed, so the blink keeps its rhythm.
    while (nowMs - phaseStartMs >= interval)
    {
        // Example: interval 500, phase started at 1000, a frame at 2100 flips twice and leaves
        // phaseStartMs at 2000, so the next flip is due at 2500.
        blinkOn = ! blinkOn;
        phaseStartMs += interval;
    }

    showPhase();
}

void MenuBarUsbButton::showPhase()
{
    normalColour = blinkOn ? activeColour : idleColour;
    repaint();
}
