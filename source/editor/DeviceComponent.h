#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One row of the device selector: "TD Solvane, sn: " and the unit's serial number, with a "CONNECT" button for a
    free unit or "DISCONNECT" for the unit this instance holds. A unit held by another instance, one being opened or
    closed, and one whose serial number is not read yet show a greyed row without a button. Clicking the row itself
    chooses nothing and leaves the menu open. The button's press is handed to whoever built the row.

    Message thread. */
class DeviceComponent : public juce::PopupMenu::CustomComponent
{
public:
    /** "TD Solvane, sn: " and the serial number zero-padded to four digits; "----" while it is unread. */
    static juce::String labelFor (juce::int64 serialNumber);

    /** isAvailable: this instance may act on the unit (connect, or disconnect its own); isConnected: the unit is
        open, by this or another instance. onPress is the button's action. */
    DeviceComponent (juce::int64 serialNumber, bool isAvailable, bool isConnected, juce::LookAndFeel_V4* buttonLookAndFeel,
                     std::function<void()> onPress = {});
    ~DeviceComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    /** The colour of the row's text, highlighted by the menu or not. */
    juce::Colour getTextColour (bool highlighted) const;

    juce::TextButton& getConnectButton() noexcept { return connectButton; }
    juce::int64 getSerialNumber() const noexcept { return serialNumber; }

private:
    juce::int64 serialNumber;
    bool isAvailable;
    bool isConnected;
    juce::TextButton connectButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComponent)
};
