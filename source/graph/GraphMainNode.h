#pragma once

#include "graph/GraphNodeWithPath.h"

/** Base of the channel curve: the response of a whole channel, drawn over its section curves, with
    a faint fill while highlighted.

    setNodeHighlighted and setNodeEngaged only store their flag here; the channel node fades its
    alphas from them. Message thread only.
*/
class GraphMainNode : public GraphNodeWithPath
{
public:
    GraphMainNode();

    virtual void setNodeHighlighted (bool shouldBeHighlighted);
    virtual void setNodeEngaged (bool shouldBeEngaged);

    bool isHighlighted() const noexcept { return highlighted; }
    bool isEngaged() const noexcept { return engaged; }
    float getFillAlpha() const noexcept { return fillAlpha; }
    float getLineAlpha() const noexcept { return lineAlpha; }
    const juce::Path& getMainFillPath() const noexcept { return mainFillPath; }

protected:
    juce::Path mainFillPath;
    CachedPathFill mainFillCache;   // its scan conversion, kept between paints
    bool editorHovered = false;
    bool highlighted = false;
    bool engaged = false;
    float fillAlpha = 0.0f, lineAlpha = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphMainNode)
};
