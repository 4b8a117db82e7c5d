#pragma once

#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

#include <array>

namespace bridge_test
{
using Report = std::array<juce::uint8, 64>;

/** The settings report that holds the given value of every automatable id 0 to 84 and "SELECTED
    CHANNEL", as the codecs write them over a zeroed frame. */
template <typename ValueOf>
inline Report settingsFrame (int type, ValueOf valueOf, double selectedChannel = 0.0)
{
    Report r {};
    auto* bytes = reinterpret_cast<char*> (r.data());

    for (int id = 0; id < 85; ++id)
        SolvaneHidCodecs::getLambdaUpdateFrame (id) (bytes, SolvaneHidCodecs::getLambdaHidFloatToInt (id) (valueOf (id)));

    const auto sc = SolvaneHidCodecs::getNonAutomatableLambdaHidVarToInt (ParamData::selectedChannel) (selectedChannel);
    SolvaneHidCodecs::getNonAutomatableLambdaUpdateFrame (ParamData::selectedChannel) (bytes, sc);
    r[0] = (juce::uint8) type;
    return r;
}

/** The settings frame a model's current values make. */
inline Report settingsFrameOf (SolvaneParamsManager& manager, int type)
{
    return settingsFrame (type, [&manager] (int id) { return manager.getParamValue (id); },
                          (double) manager.getNonAutomatableParamValue (ParamData::selectedChannel));
}
} // namespace bridge_test
