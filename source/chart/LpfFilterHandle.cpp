/*
 * Constructs a low-pass section handle whose behaviour comes entirely from PassFilterHandle,
 * configured by the lowPass Kind.
 */
#include "chart/LpfFilterHandle.h"

namespace
{
// Built once and shared by every low-pass handle.
const PassFilterHandle::Kind lowPass { ParamIds::lpfFrequencyL, ParamIds::lpfBypassL, ParamData::lpfAudition, true,
                                       false };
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
