/*
 * Gives every section handle its value box at construction and follows handed-in gains while no
 * drag is under way. It sends press ends and double-clicks to HandleSteps.
 */
#include "chart/SectionHandleBase.h"

#include "chart/HandleSteps.h"
#include "chart/SectionValueBoxes.h"

SectionHandleBase::SectionHandleBase (ChartPanel* panel,
                                      SolvaneParamsManager& m,
                                      TdMouseWheelWaitableEvent* bracket,
                                      ParamData::FilterHandleId s,
                                      int ch,
                                      juce::Colour c)
    : ChartHandle (panel, m, bracket, s, ch, c)
{
    // Runs after ChartHandle has set the section and channel that choose the box.
    giveSectionValueBox (*this);
}

void SectionHandleBase::setHandleGain (float const& g)
{
    // differs keeps an unchanged gain from moving the handle again.
    if (HandleSteps::differs (g, gain) && ! dragInProgress)
    {
        gain = g;
        updateHandlePosition();
    }
}

void SectionHandleBase::performDragEnd (juce::MouseEvent const& e)
{
    HandleSteps::endDrag (*this, e);
}

void SectionHandleBase::doubleClicked (juce::MouseEvent const& e)
{
    HandleSteps::doubleClick (*this, e);
}
