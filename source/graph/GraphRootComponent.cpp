#include "graph/GraphRootComponent.h"

#include "graph/ChannelSwitchGraphNode.h"
#include "params/ParamData.h"

GraphRootComponent::GraphRootComponent (FrameClock& c) : clock (c)
{
    setInterceptsMouseClicks (false, true);
}

GraphRootComponent::~GraphRootComponent()
{
    animating = false;
    frames.reset();
}

void GraphRootComponent::addNode (std::unique_ptr<GraphNode> child)
{
    auto* asSwitch = dynamic_cast<ChannelSwitchGraphNode*> (child.get());
    GraphNode::addNode (std::move (child));

    if (asSwitch != nullptr)
        channelSwitch = asSwitch;
}

void GraphRootComponent::childGraphChanged (GraphNode*)
{
    repaint();
}

void GraphRootComponent::paintGraph (juce::Graphics& g)
{
    for (auto* child : children)
        child->paintGraph (g);
}

void GraphRootComponent::paint (juce::Graphics& g)
{
    paintGraph (g);
}

void GraphRootComponent::resized()
{
    GraphNode::setGraphSize (getWidth(), getHeight(), true);
    repaint();
}

void GraphRootComponent::visibilityChanged()
{
    // A root shown before its switch was added has nothing to attach yet.
    if (channelSwitch != nullptr)
        channelSwitch->updateListenersImplementation (isVisible());
}

void GraphRootComponent::paramValueChanged (int id, float)
{
    if (id == ParamData::engageLParamId || id == ParamData::engageRParamId)
        startAnimation();
}

void GraphRootComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::mouseOverEditor:
        case ParamData::mouseOverFilter:
        case ParamData::mouseDragFilter:
            startAnimation();
            break;

        case ParamData::graphScale:
        {
            const auto range = value == juce::var (0) ? juce::Range<float> (-15.0f, 15.0f)
                                                      : juce::Range<float> (-6.0f, 6.0f);
            setChartGainRange_Impl (range, true);
            break;
        }

        default:
            break;
    }
}

void GraphRootComponent::startAnimation()
{
    animationElapsed = 0.0;

    if (animating)
        return;

    animating = true;
    lastFrameTime = clock.nowMs();

    // An attachment whose removal is still pending is simply used again.
    if (frames == nullptr)
        frames = std::make_unique<DisplayFrameAttachment> (*this, [this] (double now) { onFrame (now); }, clock);
}

void GraphRootComponent::onFrame (double now)
{
    if (! animating)
        return;

    const auto delta = now - lastFrameTime;
    lastFrameTime = now;
    animationElapsed += delta;

    if (animationElapsed < animationMs)
    {
        performAnimation (delta);
        repaint();
        return;
    }

    onAnimationEnd();
    repaint();
    animating = false;
    stopFramesLater();
}

void GraphRootComponent::stopFramesLater()
{
    // This runs inside the attachment's own callback: destroying it here would destroy the running
    // callback, so the frames stop on the next turn of the message loop (unless a new animation
    // has taken them over by then).
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<GraphRootComponent> (this)]
                                     {
                                         if (safe != nullptr && ! safe->animating)
                                             safe->frames.reset();
                                     });
}
