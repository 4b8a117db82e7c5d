#include "chart/LpfFilterHandle.h"

namespace
{
const PassFilterHandle::Kind lowPass { 13, 11, ParamData::lpfAudition, true, false };
} // namespace

LpfFilterHandle::LpfFilterHandle (ChartPanel* panel,
                                  SolvaneParamsManager& m,
                                  TdMouseWheelWaitableEvent* bracket,
                                  ParamData::FilterHandleId s,
                                  int ch,
                                  juce::Colour c,
                                  juce::Point<float>& point)
    : PassFilterHandle (panel, m, bracket, s, ch, c, point, lowPass)
{
}
