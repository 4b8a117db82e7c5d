/*
 * Decides the shown channel: channel 0 when EQ MODE rounds to 0 or the manager lacks that
 * parameter, otherwise the selected channel.
 */
#include "ShownChannel.h"

#include "params/ParamData.h"

#include <cmath>

namespace ShownChannel
{
bool isStereo (const TdParamsManager& manager) noexcept
{
    return manager.getNumParams() <= ParamData::eqModeParamId
           || (int) std::nearbyint (manager.getParamValue (ParamData::eqModeParamId)) == 0;
}

int of (const TdParamsManager& manager, int selected) noexcept
{
    return isStereo (manager) ? 0 : selected;
}
} // namespace ShownChannel
