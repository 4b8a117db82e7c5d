#pragma once

#include "MessageFixture.h"
#include "ParamRecorder.h"

#include <params/ParamsTestSupport.h>

namespace solvanor::test
{
/** A view test on the product's parameter model alone: a fresh message manager, the real SolvaneParamsManager in a
    bare processor (no audio, no unit), and a recorder of its traffic. Make the view in the test, then clear the
    recorder when what it did while it was built does not matter. Link solvanor_gui_test_kit. */
class ParamsGuiFixture : public MessageFixture
{
protected:
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
    ParamRecorder recorder { manager };
};
} // namespace solvanor::test
