/*
 * The constructor gives the main fill non-zero winding; the two setters only store their flags.
 */
#include "graph/GraphMainNode.h"

GraphMainNode::GraphMainNode()
{
    mainFillPath.setUsingNonZeroWinding (true);
}

void GraphMainNode::setNodeHighlighted (bool h)
{
    highlighted = h;
}

void GraphMainNode::setNodeEngaged (bool e)
{
    engaged = e;
}
