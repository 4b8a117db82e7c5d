#pragma once

#include <chart/ChartPanel.h>
#include <chart/DigitalFilterHandle.h>
#include <chart/PultecHandle.h>
#include <chart/SectionValueBoxes.h>

#include <support/GuiFixtures.h>

namespace solvanor::test
{
/** The smallest concrete digital handle: it places nothing and its hold timer starts the audition
    of the section it was given, as the section classes do.
*/
class TestDigitalHandle : public DigitalFilterHandle
{
public:
    TestDigitalHandle (SolvaneParamsManager& m, ParamData::FilterHandleId s, int channel,
                       ParamData::AuditionFilterId a = ParamData::eq2Audition)
        : DigitalFilterHandle (nullptr, m, nullptr, s, channel, juce::Colours::orange), audition (a)
    {
    }

    ChartTextBox& box() { return *static_cast<ChartTextBox*> (getValueBox()); }

    void setHandleFreq (float const&) override {}
    void setHandleGain (float const&) override {}
    void setHandleCurv (float const&) override {}
    void recallPositionForAllParams (float const&, float const&, float const&) override {}
    void performDragging (juce::Point<float> const&, juce::MouseEvent const&) override {}
    void updateHandlePosition() override {}

    void timerCallback() override
    {
        stopHoldTimer();
        startFilterAudition (audition);
    }

    const ParamData::AuditionFilterId audition;
};

/** The smallest concrete passive handle. */
class TestPassiveHandle : public PultecHandle
{
public:
    TestPassiveHandle (SolvaneParamsManager& m, ParamData::FilterHandleId s, int channel)
        : PultecHandle (nullptr, m, nullptr, s, channel, juce::Colours::purple)
    {
    }

    ChartTextBox& box() { return *static_cast<ChartTextBox*> (getValueBox()); }

    void setHandleFreq (float const&) override {}
    void setHandleGain (float const&) override {}
    void setHandleCurv (float const&) override {}
    void recallPositionForAllParams (float const&, float const&, float const&) override {}
    void setDefaultSize (float w, float h) override { bounds.setSize (w, h); }
    void performDragging (juce::Point<float> const&, juce::MouseEvent const&) override {}
    void updateHandlePosition() override {}
};

/** The chart surface with the desktop's view of the pointer given by the test (there is no window). */
class TestChartPanel : public ChartPanel
{
public:
    using ChartPanel::ChartPanel;
    bool pointerOver = true;

protected:
    bool isPointerOverOrDragging() const override { return pointerOver; }
};

/** A handle of any section, digital or passive, with its box laid out at its standard size. */
inline std::unique_ptr<ChartHandle> makeTestHandle (SolvaneParamsManager& m, ParamData::FilterHandleId s, int channel)
{
    const auto passive = (s & (0x3c0 | (0x3c0 << 10))) != 0;
    std::unique_ptr<ChartHandle> h;
    if (passive)
        h = std::make_unique<TestPassiveHandle> (m, s, channel);
    else
        h = std::make_unique<TestDigitalHandle> (m, s, channel);
    h->setChartSize (800, 400);
    return h;
}

inline ChartTextBox& boxOf (ChartHandle& h)
{
    return *static_cast<ChartTextBox*> (h.getValueBox());
}
} // namespace solvanor::test
