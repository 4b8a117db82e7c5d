#include "ProbeRegistry.h"

#include <chart/ChartHandleFactory.h>
#include <graph/AuditionGraphNode.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <graph/GraphRootComponent.h>
#include <graph/SectionCurves.h>
#include <lookandfeel/GuiColours.h>
#include <params/SolvaneParamsManager.h>
#include <support/ManualFrameClock.h>
#include <support/ShapedSections.h>

namespace
{
/** The curve tree alone with its ten section curves per channel and their handles (without the
    chart's value boxes), registered on the model as the chart surface registers it, over the chart's background,
    with the two audition overlays beneath it. The overlays' fades run on a clock the view moves
    to their end, so a still picture shows a running audition at full strength.

    Given a section and a point, the view also drags that section's handle of the left channel from
    where it sits to the point, as the chart surface does with the pointer held over the chart, and
    shows the handle's value box above the curves.
*/
class CurveTreeView : public juce::Component
{
public:
    explicit CurveTreeView (SolvaneParamsManager& m, ParamData::FilterHandleId dragSection = ParamData::noFilter,
                            juce::Point<float> dragTo = {})
        : manager (m), dragged (dragSection), dragTarget (dragTo)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            overlays[channel] = std::make_unique<AuditionGraphNode> (manager, channel, clock);
            overlays[channel]->setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, false);
            addChildComponent (*overlays[channel]);
        }

        auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (manager);
        for (int channel = 0; channel < 2; ++channel)
        {
            auto channelNode = std::make_unique<ChannelGraphNode> (manager, channel);
            SectionCurves::addTo (*channelNode, manager, ChartHandleFactory::make (manager, nullptr, nullptr, clock));
            channels[channel] = channelNode.get();
            channelSwitch->addNode (std::move (channelNode));
        }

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
        // The held drag ends here, closing its gestures before the model goes.
        if (auto* handle = dragDone ? draggedHandle() : nullptr)
        {
            const auto p = handle->bounds.getCentre();
            handle->performDragEnd (eventAt (p, p));
        }

        for (auto id : nonAutomatableIds)
            manager.removeNonAutomatableParamListener (&root, id);
        for (auto id : engageIds)
            manager.removeParamListener (&root, id);
    }

    void paint (juce::Graphics& g) override { g.fillAll (GuiColours::backgroundColour); }
    void resized() override
    {
        for (auto& o : overlays)
            o->setBounds (getLocalBounds());
        root.setBounds (getLocalBounds());
        if (dragged != ParamData::noFilter && ! dragDone)
            drag();
        clock.advance (300.0);
    }

private:
    static constexpr int nonAutomatableIds[] { ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                                               ParamData::mouseDragFilter, ParamData::graphScale };
    static constexpr int engageIds[] { ParamData::engageLParamId, ParamData::engageRParamId };

    ChartHandle* draggedHandle() const
    {
        const auto& sections = channels[0]->getSectionMap();
        const auto found = sections.find ((int) dragged);
        return found != sections.end() ? found->second->getHandle() : nullptr;
    }

    juce::MouseEvent eventAt (juce::Point<float> p, juce::Point<float> down)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, this, this, now, down, now, 1, p != down };
    }

    /** Presses the handle, drags it to the target and holds it there, publishing what the chart
        surface publishes: the pointer over the chart and the pressed section.
    */
    void drag()
    {
        dragDone = true;
        auto* handle = draggedHandle();
        if (handle == nullptr)
            return;

        if (auto* box = handle->getValueBox())
            addChildComponent (box);

        const auto from = handle->bounds.getCentre();
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, true);
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) dragged);
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, (int) dragged);

        handle->performDragStart (eventAt (from, from));
        for (int step = 1; step <= 4; ++step)
        {
            const auto p = from + (dragTarget - from) * ((float) step / 4.0f);
            handle->performDragging (p, eventAt (p, from));
        }
    }

    SolvaneParamsManager& manager;
    const ParamData::FilterHandleId dragged;
    const juce::Point<float> dragTarget;
    bool dragDone = false;
    ChannelGraphNode* channels[2] {};
    solvanor::test::ManualFrameClock clock;
    std::unique_ptr<AuditionGraphNode> overlays[2];
    GraphRootComponent root { clock };
};
} // namespace

// The shared shaped sections on the chart's default +-15 dB scale, with the section curves shown.
static void setEverySection (SolvaneParamsManager& m)
{
    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true); // the section curves show
    solvanor::test::shapeEveryLeftSection (m);
}

static const probe::Registration curves { "curves", [] (probe::Context& c)
{
    setEverySection (c.manager);
    return std::unique_ptr<juce::Component> (std::make_unique<CurveTreeView> (c.manager));
} };

// The same, with the audition option on and EQ2 auditioned: the spectrum outside its band shaded.
static const probe::Registration curvesAudition { "curves-audition", [] (probe::Context& c)
{
    auto& m = c.manager;
    setEverySection (m);
    m.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    m.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionLeft, (int) ParamData::eq2Audition);
    return std::unique_ptr<juce::Component> (std::make_unique<CurveTreeView> (m));
} };

// The same with EQ3 of the left channel held after a drag from 2 kHz +4 dB to about 4.5 kHz +6 dB:
// its ring shows, the curves follow the unsnapped drag, and its value box stands above it.
static const probe::Registration curvesDrag { "curves-drag", [] (probe::Context& c)
{
    setEverySection (c.manager);
    return std::unique_ptr<juce::Component> (std::make_unique<CurveTreeView> (c.manager, ParamData::eq3L, juce::Point<float> (748.0f, 114.0f)));
} };
