#pragma once

#include "editor/HeaderButton.h"
#include "editor/HeaderComponent.h"
#include "params/SolvaneParamsManager.h"

#include <functional>

/** The header's "CHANNEL MODE" section: "STEREO", "M/S" and "DUAL" for EQ MODE 0, 1 and 2.

    A click on another mode first asks "You are about to change channel mode." and only a YES
    commits it, in one gesture on EQ MODE, re-sending "SELECTED CHANNEL" (0 for stereo) so every
    view takes the channel again under the new mode; going to stereo also turns channel focus off.
    NO puts the buttons back on the current mode. While the question is open the clicked button
    shows as selected. The question box it opened goes with it: closing the editor closes the
    question, which would otherwise stay modal and block every editor of the process.

    Message thread only; the answer arrives later on the message thread. */
class ChannelMode : public HeaderComponent,
                    private TdParamsManager::AutomatableParamListener
{
public:
    /** Asks for confirmation and calls the answer later with 1 (yes) or 0 (no). */
    using Confirmation = std::function<void (std::function<void (int)> answer)>;

    explicit ChannelMode (SolvaneParamsManager& manager);
    ~ChannelMode() override;

    /** The product's question box, an asynchronous AlertWindow with YES (Return) and NO (Escape).
        Returns the box, which deletes itself once answered. */
    static juce::Component* askWithAlertWindow (std::function<void (int)> answer);

    /** Replaces how the question is asked, e.g. by a test that answers it itself. */
    void setConfirmation (Confirmation newConfirmation) { confirmation = std::move (newConfirmation); }

    HeaderButton& getButton (int mode) noexcept { return *buttons[mode]; }

    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void modeButtonClicked (int index);
    void showMode (float value);
    void commitMode (int mode);

    juce::OwnedArray<HeaderButton> buttons;
    Confirmation confirmation;
    juce::Component::SafePointer<juce::Component> question;  // the box askWithAlertWindow opened, until answered

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelMode)
};
