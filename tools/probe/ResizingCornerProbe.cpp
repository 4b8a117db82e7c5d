#include "ProbeRegistry.h"

#include <editor/SVe_ResizingCorner.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

// The resize corner with the pointer over the editor (the triangle shows), scaling nothing.
static const probe::Registration resizingCorner { "resizing-corner", [] (probe::Context& c)
{
    auto corner = std::make_unique<SVe_ResizingCorner> (nullptr, c.manager);
    c.manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    return std::unique_ptr<juce::Component> (std::move (corner));
} };
