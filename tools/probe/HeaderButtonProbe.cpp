#include "ProbeRegistry.h"

#include <editor/HeaderButton.h>

// A header text toggle as the channel mode shows it: "STEREO" selected in its radio group, and "DUAL" off.
static const probe::Registration headerButton { "header-button", [] (probe::Context&)
{
    auto button = std::make_unique<HeaderButton> ("STEREO");
    button->setRadioGroupId (1);
    button->setToggleState (true, juce::dontSendNotification);
    return std::unique_ptr<juce::Component> (std::move (button));
} };

static const probe::Registration headerButtonOff { "header-button-off", [] (probe::Context&)
{
    auto button = std::make_unique<HeaderButton> ("DUAL");
    button->setRadioGroupId (1);
    return std::unique_ptr<juce::Component> (std::move (button));
} };
