#pragma once

#include "graph/SVE_GraphPartNode.h"

class ChartPanel;
class SolvaneParamsManager;

/** The maker of the real handles for the section curves: each node gets the handle of its section
    (high-pass, low-pass, parametric band or passive curve), centred on the node's handle point,
    in the node's colour (the passive curves in the passive colour).

    Their hold timers run on the given clock (the display's by default; a test's hand-moved one).

    Message thread only. The manager, panel, wheel bracket and clock must outlive the handles made.
*/
namespace ChartHandleFactory
{
SVE_GraphPartNode::HandleFactory make (SolvaneParamsManager& manager,
                                       ChartPanel* panel,
                                       TdMouseWheelWaitableEvent* panelWheelBracket,
                                       FrameClock& clock = FrameClock::getDefault());
} // namespace ChartHandleFactory
