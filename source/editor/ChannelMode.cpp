#include "editor/ChannelMode.h"

#include "params/ParamData.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>

namespace
{
constexpr int modeGroup = 109;
constexpr int eqMode = ParamData::eqModeParamId;
} // namespace

ChannelMode::ChannelMode (SolvaneParamsManager& manager) : HeaderComponent ("CHANNEL MODE", manager)
{
    for (const auto* text : { "STEREO", "M/S", "DUAL" })
    {
        auto* button = buttons.add (new HeaderButton (text));
        const int index = buttons.size() - 1;
        addAndMakeVisible (button);
        button->setRadioGroupId (modeGroup);
        button->onClick = [this, index] { modeButtonClicked (index); };
    }

    confirmation = [this] (std::function<void (int)> answer) { question = askWithAlertWindow (std::move (answer)); };

    paramsManager.addParamListener (this, eqMode, TdParamsManager::ListenerInitState (0));
}

ChannelMode::~ChannelMode()
{
    // Its answer would reach nobody; left open, it would keep every window of the process blocked. Its callback
    // still runs, with NO, and finds this gone.
    question.deleteAndZero();

    paramsManager.removeParamListener (this, eqMode);
}

juce::Component* ChannelMode::askWithAlertWindow (std::function<void (int)> answer)
{
    // Built as AlertWindow::showAsync builds it (YES answers 1 and takes Return, NO 0 and Escape), but kept hold of.
    // "wanto" is the product's own wording.
    auto* box = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow ("You are about to change channel mode.",
                                                                              "Do you wanto to proceed?", "YES", "NO", {},
                                                                              juce::MessageBoxIconType::NoIcon, 2, nullptr);
    box->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answer)), true);
    return box;
}

void ChannelMode::resized()
{
    HeaderComponent::resized();

    const int y = SveLafHelpers::roundEven (getHeight() * 0.5);
    const int widths[] = { 58, 38, 50 };
    int x = 2;

    for (int i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setBounds (x, y, widths[i], y);
        x = buttons[i]->getRight() + 1;
    }
}

void ChannelMode::paramValueChanged (int id, float value)
{
    if (id == eqMode)
        showMode (value);
}

void ChannelMode::showMode (float value)
{
    const int n = SveLafHelpers::roundEven (value);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (n == i, juce::dontSendNotification);

    repaint();
}

void ChannelMode::modeButtonClicked (int index)
{
    // The radio group also calls this for the button it turns off.
    if (! buttons[index]->getToggleState())
    {
        repaint();
        return;
    }

    int k = 0;
    for (int i = 0; i < buttons.size() && buttons.size() >= 2; ++i)
    {
        if (buttons[i]->getToggleState())
        {
            k = i;
            break;
        }
    }

    const int current = paramsManager.getNumParams() > eqMode ? SveLafHelpers::roundEven (paramsManager.getParamValue (eqMode)) : 0;

    if (k == current)
    {
        repaint();
        return;
    }

    juce::Component::SafePointer<ChannelMode> safeThis (this);
    confirmation ([safeThis, k] (int result)
    {
        if (safeThis == nullptr)
            return;

        if (result < 1)
            safeThis->showMode (safeThis->paramsManager.getParamValue (eqMode));
        else
            safeThis->commitMode (k);
    });
}

void ChannelMode::commitMode (int k)
{
    paramsManager.beginParamGesture (this, eqMode);
    paramsManager.setParamValue (this, eqMode, (float) k);

    if (k == 0)
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, juce::var (0));
    else
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel,
                                            paramsManager.getNumNonAutomatableParams() > ParamData::selectedChannel
                                                ? paramsManager.getNonAutomatableParamValue (ParamData::selectedChannel)
                                                : juce::var (-1));

    paramsManager.endParamGesture (this, eqMode);

    // The host may have moved EQ MODE while the question was open, and the buttons with it: show
    // the mode just committed before reading them.
    showMode (paramsManager.getParamValue (eqMode));

    // Stereo has no channel to focus on.
    bool stereoShown = true;
    for (int i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i]->getToggleState())
        {
            stereoShown = (i == 0);
            break;
        }
    }

    const int focus = paramsManager.getNumNonAutomatableParams() > ParamData::channelFocus
                          ? SveLafHelpers::roundEven ((double) paramsManager.getNonAutomatableParamValue (ParamData::channelFocus))
                          : -1;

    if (stereoShown && focus != 0)
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::channelFocus, juce::var (0));
}
