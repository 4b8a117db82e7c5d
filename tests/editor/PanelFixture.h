#pragma once

#include "params/ParamsTestSupport.h"
#include "support/MessageFixture.h"

#include <params/ParamData.h>

namespace solvanor::test
{
/** A message thread and the product's parameter model, for the filter panel's views. */
class PanelFixture : public MessageFixture
{
protected:
    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }
    float value (int id) { return manager.getParamValue (id); }
    void setNa (int id, juce::var v) { manager.setNonAutomatableParamValue (nullptr, id, v); }
    juce::var na (int id) { return manager.getNonAutomatableParamValue (id); }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
};
} // namespace solvanor::test
