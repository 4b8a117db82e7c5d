/*
 * Builds the function the section curves call to make a handle for each node. An inner lambda
 * reads the node's section, works out its channel and picks the handle class for it. The returned
 * lambda wraps that and hands every handle it makes the given clock for its hold timers. The
 * manager and clock are captured by reference and the panel and bracket as pointers, so all four
 * must outlive the returned function.
 */
#include "chart/ChartHandleFactory.h"

#include "chart/HpfFilterHandle.h"
#include "chart/LpfFilterHandle.h"
#include "chart/ParametricFilterHandle.h"
#include "chart/PassiveHiBoostFilterHandle.h"
#include "chart/PassiveHiCutFilterHandle.h"
#include "chart/PassiveLoBoostFilterHandle.h"
#include "chart/PassiveLoCutFilterHandle.h"
#include "lookandfeel/Sve_GUI.h"

SVE_GraphPartNode::HandleFactory ChartHandleFactory::make (SolvaneParamsManager& manager,
                                                          ChartPanel* panel,
                                                          TdMouseWheelWaitableEvent* bracket,
                                                          FrameClock& clock)
{
    auto makeFor = [&manager, panel, bracket] (SVE_GraphPartNode& node) -> std::unique_ptr<ChartHandle>
    {
        using namespace ParamData;

        const auto s = node.getSection();
        // Sections from hpfR upwards belong to the right channel (1); all below it belong to the
        // left (0).
        const auto channel = (int) s >= (int) hpfR ? 1 : 0;
        // A right section is shifted right by 10 so that one switch over the left ids serves both
        // channels.
        const auto leftBit = channel == 0 ? (int) s : (int) s >> 10;
        auto& point = node.handlePosition;
        const auto colour = node.getColour();

        const auto pas = Sve_GUI::filterPasColour;
        // The four parametric bands share one handle class and differ only in the band number
        // passed last.
        auto band = [&] (ParametricEqNo b) { return std::make_unique<ParametricFilterHandle> (panel, manager, bracket, s, channel, colour, point, b); };

        switch (leftBit)
        {
            case hpfL: return std::make_unique<HpfFilterHandle> (panel, manager, bracket, s, channel, colour, point);
            case lpfL: return std::make_unique<LpfFilterHandle> (panel, manager, bracket, s, channel, colour, point);
            case eq1L: return band (eq1);
            case eq2L: return band (eq2);
            case eq3L: return band (eq3);
            case eq4L: return band (eq4);
            // The passive handles take no section and are drawn in the shared passive colour
            // rather than the node's own.
            case loBoostL: return std::make_unique<PassiveLoBoostFilterHandle> (panel, manager, bracket, channel, pas, point);
            case loCutL: return std::make_unique<PassiveLoCutFilterHandle> (panel, manager, bracket, channel, pas, point);
            case hiBoostL: return std::make_unique<PassiveHiBoostFilterHandle> (panel, manager, bracket, channel, pas, point);
            case hiCutL: return std::make_unique<PassiveHiCutFilterHandle> (panel, manager, bracket, channel, pas, point);
            // Any other section gets no handle, and the wrapper below passes the null on
            // untouched.
            default: return {};
        }
    };

    return [makeFor, &clock] (SVE_GraphPartNode& node)
    {
        auto handle = makeFor (node);
        // The clock is set only on a handle that was actually made.
        if (handle != nullptr)
            handle->setClock (clock);
        return handle;
    };
}
