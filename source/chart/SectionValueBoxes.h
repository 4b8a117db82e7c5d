#pragma once

#include "chart/ChartTextBox.h"

#include <memory>

/** The value box of each section kind: which parameters it shows, how it writes them and how its
    background looks. The handle of a section builds the box of its kind (makeSectionValueBox).
    Message thread only.
*/
class HpfChartTextBox : public ChartTextBox
{
public:
    HpfChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

class LpfChartTextBox : public ChartTextBox
{
public:
    LpfChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

/** EQ1 and EQ2 show hertz, EQ3 and EQ4 kilohertz. */
class ParametricChartTextBox : public ChartTextBox
{
public:
    ParametricChartTextBox (SolvaneParamsManager& manager, int channel, ParamData::ParametricEqNo band, ChartHandle& handle);
};

class PassiveHibChartTextBox : public ChartTextBox
{
public:
    PassiveHibChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

class PassiveHicChartTextBox : public ChartTextBox
{
public:
    PassiveHicChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

class PassiveLobChartTextBox : public ChartTextBox
{
public:
    PassiveLobChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

class PassiveLocChartTextBox : public ChartTextBox
{
public:
    PassiveLocChartTextBox (SolvaneParamsManager& manager, int channel, ChartHandle& handle);
};

/** The box of a section (either channel's bit picks the kind; the box is for the given channel),
    or null for a value that names no single section.
*/
std::unique_ptr<ChartTextBox> makeSectionValueBox (SolvaneParamsManager& manager, ParamData::FilterHandleId section,
                                                   int channel, ChartHandle& handle);

/** Builds the box of a handle's section and channel and hands it to the handle (none for a value
    that names no single section).
*/
void giveSectionValueBox (ChartHandle& handle);
