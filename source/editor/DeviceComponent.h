#pragma once

#include "hardware/SolvaneHidManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainMenu;

/** One row of the device selector: "TD Solvane, sn: " and the unit's serial number, with a "CONNECT" button for a
    free unit or "DISCONNECT" for the unit this instance holds. A unit held by another instance, one being opened or
    closed, and one whose serial number is not read yet show a greyed row without a button. Clicking the row itself
    chooses nothing and leaves the menu open.

    Message thread. */
class DeviceComponent : public juce::PopupMenu::CustomComponent
{
public:
    struct Flags
    {
        bool isAvailable = false;   // this instance may act on the unit
        bool isConnected = false;   // the unit is open, by this or another instance
    };

    /** The flags of a listed unit, given this instance's bridge. */
    static Flags flagsFor (const SolvaneHidManager::ConnectionStatus& status, const HidDevice::Listener* ownBridge);

    /** "TD Solvane, sn: " and the serial number zero-padded to four digits; "----" while it is unread. */
    static juce::String labelFor (juce::int64 serialNumber);

    DeviceComponent (MainMenu* owner, juce::int64 serialNumber, bool isAvailable, bool isConnected,
                     juce::LookAndFeel_V4* buttonLookAndFeel);
    ~DeviceComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    /** The colour of the row's text, highlighted by the menu or not. */
    juce::Colour getTextColour (bool highlighted) const;

    juce::TextButton& getConnectButton() noexcept { return connectButton; }
    juce::int64 getSerialNumber() const noexcept { return serialNumber; }

private:
    juce::Component::SafePointer<juce::Component> owner;
    juce::int64 serialNumber;
    bool isAvailable;
    bool isConnected;
    juce::TextButton connectButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComponent)
};
