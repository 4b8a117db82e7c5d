#pragma once

#include <params/ParamData.h>
#include <support/GuiFixtures.h>

namespace solvanor::test
{
/** The product's parameter model with its recorder, and short ways to write it as the host does. */
class PanelFixture : public ParamsGuiFixture
{
protected:
    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }
    float value (int id) { return manager.getParamValue (id); }
    void setNa (int id, juce::var v) { manager.setNonAutomatableParamValue (nullptr, id, v); }
};
} // namespace solvanor::test
