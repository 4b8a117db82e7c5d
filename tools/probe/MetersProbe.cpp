#include "ProbeRegistry.h"

#include <chart/IOMeterPanel.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

namespace
{
/** The input and the output column side by side (design size 166 x 432), showing the levels the model holds for
    its "LEVEL METER TYPE" as the chart area routes them: PEAK ids while the type is 0, RMS ids otherwise. */
class MetersView : public juce::Component
{
public:
    explicit MetersView (SolvaneParamsManager& manager)
    {
        const auto type = (int) manager.getNonAutomatableParamValue (ParamData::levelMeterType) == 0 ? 0 : 1;

        for (auto* panel : { &input, &output })
        {
            panel->setPeakRms (type);
            addAndMakeVisible (panel);
        }

        input.setBounds (0, 0, 78, 432);
        output.setBounds (88, 0, 78, 432);

        const auto first = type == 0 ? ParamData::inLvlPeakL : ParamData::inLvlRmsL;
        const IOMeterPanel::Element elements[] { IOMeterPanel::Element::leftBar, IOMeterPanel::Element::rightBar,
                                                 IOMeterPanel::Element::leftPeakHold,
                                                 IOMeterPanel::Element::rightPeakHold };

        for (int i = 0; i < 4; ++i)
        {
            for (auto [panel, offset] : { std::pair (&input, 0), std::pair (&output, ParamData::outLvlPeakL - ParamData::inLvlPeakL) })
            {
                const auto level = (float) manager.getNonAutomatableParamValue (first + offset + i);
                panel->setElementValue (elements[i], panel->toElementValue (level));
            }
        }
    }

private:
    IOMeterPanel input { false };
    IOMeterPanel output { true };
};
} // namespace

static const probe::Registration meters { "meters", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<MetersView> (c.manager));
} };
