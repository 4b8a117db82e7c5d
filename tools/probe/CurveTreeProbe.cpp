#include "ProbeRegistry.h"

#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <graph/GraphRootComponent.h>
#include <lookandfeel/GuiColours.h>
#include <params/SolvaneParamsManager.h>

namespace
{
/** The curve tree alone, registered on the model as the chart surface registers it, over the
    chart's background. Section curves join the tree as their nodes are built; until then each
    channel shows its overall response.
*/
class CurveTreeView : public juce::Component
{
public:
    explicit CurveTreeView (SolvaneParamsManager& m) : manager (m)
    {
        auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (manager);
        for (int channel = 0; channel < 2; ++channel)
            channelSwitch->addNode (std::make_unique<ChannelGraphNode> (manager, channel));

        root.addNode (std::move (channelSwitch));
        root.setVisible (true);
        for (auto id : nonAutomatableIds)
            manager.addNonAutomatableParamListener (&root, id, TdParamsManager::callBackNow);
        for (auto id : engageIds)
            manager.addParamListener (&root, id, TdParamsManager::registerOnly);
        root.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
        addAndMakeVisible (root);
    }

    ~CurveTreeView() override
    {
        for (auto id : nonAutomatableIds)
            manager.removeNonAutomatableParamListener (&root, id);
        for (auto id : engageIds)
            manager.removeParamListener (&root, id);
    }

    void paint (juce::Graphics& g) override { g.fillAll (GuiColours::backgroundColour); }
    void resized() override { root.setBounds (getLocalBounds()); }

private:
    static constexpr int nonAutomatableIds[] { ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                                               ParamData::mouseDragFilter, ParamData::graphScale };
    static constexpr int engageIds[] { ParamData::engageLParamId, ParamData::engageRParamId };

    SolvaneParamsManager& manager;
    GraphRootComponent root;
};
} // namespace

// The left channel with the high-pass at 60 Hz (24 dB per octave), EQ1 as a +6 dB low shelf at
// 132 Hz, EQ2 -5 dB at 537 Hz, EQ3 +4 dB at 2 kHz and the passive high boost at 10 kHz; the
// chart's default +-15 dB scale.
static const probe::Registration curves { "curves", [] (probe::Context& c)
{
    auto& m = c.manager;
    const std::pair<int, float> values[] {
        { 1, 1.0f }, { 5, 0.0f }, { 7, 60.0f }, { 65, 1.0f },
        { 15, 0.0f }, { 72, 1.0f }, { 17, 132.0f }, { 19, 6.0f },
        { 23, 0.0f }, { 25, 537.0f }, { 27, -5.0f }, { 29, 0.8f },
        { 31, 0.0f }, { 33, 2000.0f }, { 35, 4.0f }, { 37, 2.0f },
        { 47, 0.0f }, { 55, 6.0f }, { 57, 4.0f }, { 59, 10000.0f },
    };
    for (auto [id, v] : values)
        m.setParamValue (nullptr, id, v);

    return std::unique_ptr<juce::Component> (std::make_unique<CurveTreeView> (m));
} };
