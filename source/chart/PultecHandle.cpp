#include "chart/PultecHandle.h"

#include "chart/SectionValueBoxes.h"

PultecHandle::PultecHandle (ChartPanel* panel,
                            SolvaneParamsManager& m,
                            TdMouseWheelWaitableEvent* bracket,
                            ParamData::FilterHandleId s,
                            int ch,
                            juce::Colour c)
    : ChartHandle (panel, m, bracket, s, ch, c)
{
    giveSectionValueBox (*this);
}

void PultecHandle::defaultResizeImpl (float)
{
    setDefaultSize (14.0f * scale, 14.0f * scale);
}
