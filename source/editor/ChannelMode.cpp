#include "editor/ChannelMode.h"

#include "params/ParamData.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int modeGroup = 109;
constexpr int eqMode = ParamData::eqModeParamId;

// Clear display pixels between two mode texts: fewer, with the pixels their edges blend into, read as one word
// ("STEREOM/S") at the smallest scales.
constexpr float minTextGapPixels = 2.5f;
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

    // Centred in their boxes, the texts stand some four units apart, which leaves too few pixels between them at a
    // small scale. There "M/S" and "DUAL" move right inside their boxes, each as far as its gap to the text before
    // it needs and its box allows; at the scales where the centred texts stand apart nothing moves.
    struct Extent { float left, right, room; };
    std::vector<Extent> texts;
    for (auto* b : buttons)
    {
        const auto width = juce::jmin ((float) b->getWidth(), b->getFont().getStringWidthFloat (b->getButtonText()));
        const auto left = (float) b->getX() + 0.5f * ((float) b->getWidth() - width);
        texts.push_back ({ left, left + width, (float) b->getRight() - (left + width) });
    }

    for (size_t i = 1; i < texts.size(); ++i)
    {
        buttons[(int) i]->textShift = [texts, i] (float pixelScale)
        {
            auto shift = 0.0f;   // of the text before, then of this one
            for (size_t k = 1; k <= i; ++k)
            {
                const auto gap = texts[k].left - (texts[k - 1].right + shift);
                shift = juce::jlimit (0.0f, texts[k].room, minTextGapPixels / juce::jmax (pixelScale, 0.01f) - gap);
            }
            return shift;
        };
        buttons[(int) i]->repaint();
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
