#pragma once

#include "MessageFixture.h"
#include "ParamRecorder.h"

#include <processor/SolvanePluginInstance.h>

namespace solvanor::test
{
/** A view test on the real plug-in instance (processor, parameter model, command queue and hardware link, with no
    unit connected), for views that reach the processor or build the whole editor. The instance is made before the
    recorder, as a host makes it before the editor. Link solvanor_gui_test_kit and solvanor_processor. */
class PluginGuiFixture : public MessageFixture
{
protected:
    SolvanePluginInstance instance;
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ParamRecorder recorder { manager };
};
} // namespace solvanor::test
