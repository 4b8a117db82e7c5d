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
    auto box = makeSectionValueBox (m, s, ch, *this);
    const auto fields = box != nullptr ? box->getNumFields() : 0;
    setValueBox (std::move (box), fields);
}

void PultecHandle::defaultResizeImpl (float)
{
    setDefaultSize (14.0f * scale, 14.0f * scale);
}
