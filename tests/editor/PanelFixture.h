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
    SolvaneParamsManager& manager() { return processor.getManager(); }

    void set (int id, float value) { manager().setParamValue (nullptr, id, value); }
    float value (int id) { return manager().getParamValue (id); }
    void setNa (int id, juce::var v) { manager().setNonAutomatableParamValue (nullptr, id, v); }
    juce::var na (int id) { return manager().getNonAutomatableParamValue (id); }

private:
    ParamsTestProcessor processor;
};
} // namespace solvanor::test
