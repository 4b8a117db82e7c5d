/*
 * Draws one row of the device selector: the unit's label on the left, tinted by whether this
 * instance may act on the unit and whether it is open, and a button on the right only for a unit
 * it may act on. The button never toggles itself; its toggle state mirrors isConnected from
 * construction, and its click runs the handed-in action.
 */
#include "DeviceComponent.h"

juce::String DeviceComponent::labelFor (juce::int64 serialNumber)
{
    // A negative serial shows "----"; others pad to at least four digits, so 7 gives "0007" and
    // 12345 stays "12345".
    const auto number = serialNumber < 0 ? juce::String ("----") : juce::String (serialNumber).paddedLeft ('0', 4);
    return "TD Solvane, sn: " + number;
}

DeviceComponent::DeviceComponent (juce::int64 sn, bool available, bool connected, juce::LookAndFeel_V4* buttonLookAndFeel,
                                  std::function<void()> onPress)
    : juce::PopupMenu::CustomComponent (false),
      serialNumber (sn),
      isAvailable (available),
      isConnected (connected),
      connectButton (connected ? "DISCONNECT" : "CONNECT")
{
    connectButton.setClickingTogglesState (false);
    connectButton.setToggleable (true);
    connectButton.setLookAndFeel (buttonLookAndFeel);

    if (isAvailable)
    {
        addAndMakeVisible (connectButton);
        connectButton.setEnabled (isAvailable);
    }

    connectButton.setToggleState (isConnected, juce::dontSendNotification);
    connectButton.setWantsKeyboardFocus (false);   // Return stays the host's; a click leaves the keys to the editor

    connectButton.onClick = std::move (onPress);
}

DeviceComponent::~DeviceComponent()
{
    // The button must let go of the borrowed look and feel before it is destroyed.
    connectButton.setLookAndFeel (nullptr);
}

juce::Colour DeviceComponent::getTextColour (bool highlighted) const
{
    if (highlighted && isAvailable)
        return juce::Colour (isConnected ? 0xff0092ffu : 0xffa0a0a0u);

    const auto rgb = juce::Colour ((isConnected && isAvailable) ? 0xff0092ffu : 0xffa0a0a0u);
    const auto opacity = isAvailable ? 0.75f : 0.5f;   // a selector row is never ticked
    // Opacity 0.75 gives 191.25, rounded to alpha 191; 0.5 gives 128.
    return rgb.withAlpha ((juce::uint8) juce::jmin (255, (int) std::nearbyint (255.0f * opacity)));
}

void DeviceComponent::paint (juce::Graphics& g)
{
    const auto highlighted = isItemHighlighted() && isAvailable;

    if (highlighted)
    {
        g.setColour (juce::Colour (0x3d414141));
        g.fillRect (1, 1, getWidth() - 2, getHeight() - 2);
    }

    g.setColour (getTextColour (highlighted));
    g.setFont (g.getCurrentFont().withHeight (14.0f));
    g.drawText (labelFor (serialNumber), 10, 0, getWidth() - 10, getHeight(), juce::Justification::centredLeft, true);
}

void DeviceComponent::resized()
{
    // On the ideal 270-wide row, the button spans x 170 to 268, inset 4 pixels top and bottom.
    connectButton.setBounds (getWidth() - 100, 4, 98, getHeight() - 8);
}

void DeviceComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 270;
    idealHeight = 24;
}
