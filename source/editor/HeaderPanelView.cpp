/*
 * Owns the header's six child components, places them at fixed pixel sizes against the panel's
 * width and height, and paints a vertical gradient that resized rebuilds for the current height.
 * Two listeners registered in the constructor and removed first in the destructor drive what is
 * shown: EQ mode shows or hides the channel and focus sections, and the connected unit's serial
 * number turns the signature's edition label on or off.
 */
#include "editor/HeaderPanelView.h"

#include "lookandfeel/GuiColours.h"
#include "params/ParamData.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>

HeaderPanelView::HeaderPanelView (SolvaneParamsManager& manager) : params (manager)
{
    // Later children lie in front.
    engage = std::make_unique<EngageButton> (manager);
    addAndMakeVisible (*engage);
    output = std::make_unique<MasterGain> (manager);
    addAndMakeVisible (*output);
    focus = std::make_unique<FocusComponent> (manager);
    addAndMakeVisible (*focus);
    channel = std::make_unique<ChannelSelector> (manager);
    addAndMakeVisible (*channel);
    channelMode = std::make_unique<ChannelMode> (manager);
    addAndMakeVisible (*channelMode);
    signature = std::make_unique<PluginSignature>();
    addAndMakeVisible (*signature);

    params.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::ListenerInitState (0));
    params.addNonAutomatableParamListener (this, ParamData::connectedDevSn, TdParamsManager::ListenerInitState (0));
}

HeaderPanelView::~HeaderPanelView()
{
    // Listeners go before the children are reset, so no callback reaches a released child.
    params.removeParamListener (this, ParamData::eqModeParamId);
    params.removeNonAutomatableParamListener (this, ParamData::connectedDevSn);

    signature.reset();
    focus.reset();
    channel.reset();
    channelMode.reset();
    output.reset();
    engage.reset();
}

// Worked: 1049 gives 49 and is inside, 1050 gives 50 and is outside, and 999 wraps to a huge value
// and is outside.
bool HeaderPanelView::isCalverinEdition (juce::int64 serialNumber) noexcept
{
    // One unsigned comparison: negative serials wrap far above the range.
    return (juce::uint64) serialNumber - 1000u < 50u;
}

void HeaderPanelView::paint (juce::Graphics& g)
{
    g.setGradientFill (background);
    g.fillAll();
}

void HeaderPanelView::resized()
{
    const int W = getWidth(), H = getHeight();
    // With H = 100, (100 − 56) × 0.5 = 22, so y0 = 10 and the 56-pixel controls sit 12 pixels
    // above centre.
    const int y0 = SveLafHelpers::roundEven ((H - 56) * 0.5) - 12;

    engage->setBounds (16, 4, 68, H - 8);
    // The 106-pixel output starts 149 pixels in from the right edge: at W = 1000 it starts at x =
    // 851.
    output->setBounds (W - 106 - 12 - 31, y0, 106, 68);
    channelMode->setBounds (engage->getRight() + 25, y0, 150, 56);
    channel->setBounds (channelMode->getRight() + 21, y0, 90, 56);
    focus->setBounds (channel->getRight() + 19, y0, 51, 56);
    signature->setBounds (SveLafHelpers::roundEven ((W - 212) * 0.5), 2, 212, 85);

    // Built here rather than in paint because it depends only on H; paint fills with whatever the
    // last resize left.
    background = juce::ColourGradient (GuiColours::headerBackgroundColour, 0.0f, 0.0f, GuiColours::backgroundColour, 0.0f,
                                       (float) H, false);
}

void HeaderPanelView::paramValueChanged (int id, float value)
{
    if (id != ParamData::eqModeParamId)
        return;

    // A value of 0.4 rounds to 0 and hides both sections; 1 or 2 shows them.
    const bool shown = SveLafHelpers::roundEven (value) != 0;
    focus->setVisible (shown);
    channel->setVisible (shown);
}

void HeaderPanelView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::connectedDevSn || signature == nullptr)
        return;

    signature->enableCalverinLabel (isCalverinEdition ((juce::int64) value));
}
