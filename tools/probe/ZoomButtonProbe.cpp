#include "ProbeRegistry.h"

#include <chart/ZoomButton.h>
#include <lookandfeel/GuiColours.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

namespace
{
/** The zoom button on the chart area's background, registered for "GRAPH SCALE" as the chart area does it;
    with its menu open when asked (the menu opens inside this view, as it does in the chart area). */
class ZoomButtonView : public juce::Component
{
public:
    ZoomButtonView (SolvaneParamsManager& m, juce::Rectangle<int> size, juce::Point<int> buttonPosition, bool openMenu)
        : manager (m)
    {
        setSize (size.getWidth(), size.getHeight());
        button.setBounds (buttonPosition.x, buttonPosition.y, 38, 28);
        addAndMakeVisible (button);
        button.setAlwaysOnTop (true);
        manager.addNonAutomatableParamListener (&button, ParamData::graphScale, TdParamsManager::callBackNow);

        if (openMenu)
            button.openZoomSelector();
    }

    ~ZoomButtonView() override { manager.removeNonAutomatableParamListener (&button, ParamData::graphScale); }

    void paint (juce::Graphics& g) override { g.fillAll (GuiColours::backgroundColour); }

private:
    SolvaneParamsManager& manager;
    ZoomButton button { manager };
};
} // namespace

// The button alone at its size, 38 x 28.
static const probe::Registration zoomButton { "zoom-button", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<ZoomButtonView> (c.manager, juce::Rectangle<int> (38, 28),
                                                                               juce::Point<int>(), false));
} };

// The button near the bottom of a 200 x 140 area with its menu open (needs a display).
static const probe::Registration zoomMenu { "zoom-menu", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<ZoomButtonView> (c.manager, juce::Rectangle<int> (200, 140),
                                                                               juce::Point<int> (20, 100), true));
} };
