#include "ProbeRegistry.h"

#include <chart/ChartPanelView.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>
#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>
#include <support/ShapedSections.h>

#include <cmath>

// The chart area of the editor (1251 x 432 design units) on the real instance: both meter columns,
// the grid, the curves with every left section switched in, EQ2 hovered with its value box, the
// edge fade and the zoom button. Fades and analyser frames run on a hand-moved clock.
namespace
{
solvanor::test::ManualFrameClock& chartProbeClock()
{
    static solvanor::test::ManualFrameClock clock;
    return clock;
}

void setEverySectionOfChart (SolvaneParamsManager& m)
{
    solvanor::test::shapeEveryLeftSection (m);

    // The unit's meters: input peaks a little under the output's.
    const std::pair<int, double> levels[] {
        { ParamData::inLvlPeakL, -6.0 }, { ParamData::inLvlPeakR, -7.5 }, { ParamData::inLvlPeakPhL, -2.0 },
        { ParamData::inLvlPeakPhR, -3.0 }, { ParamData::outLvlPeakL, -4.0 }, { ParamData::outLvlPeakR, -5.0 },
        { ParamData::outLvlPeakPhL, 1.0 }, { ParamData::outLvlPeakPhR, -1.0 },
    };
    for (auto [id, v] : levels)
        m.setNonAutomatableParamValue (nullptr, id, v);

    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, true);
}

/** The view laid out, with EQ2 hovered and every fade at its end. */
std::unique_ptr<ChartPanelView> makeView (probe::Context& c)
{
    auto view = std::make_unique<ChartPanelView> (c.instance, c.manager, chartProbeClock());
    view->setBounds (0, 0, 1251, 432);
    c.manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq2L);
    chartProbeClock().advance (300.0);
    return view;
}

/** Feeds the processor a tone, one analyser hop per display frame, and lets the analyser thread
    take each hop before the next frame (no waits on the wall clock beyond that hand-over).
*/
void analyseTone (SolvanePluginInstance& instance, double hertz, float amplitude)
{
    constexpr int blockSize = 512;
    auto& engine = instance.fftProcessor;
    solvanor::test::pumpUntil ([&] { return engine.isAnalysisThreadRunning(); });
    solvanor::test::pumpUntil ([&] { return ! engine.getPauseHandshake().isPauseRequested(); });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;

    for (int frame = 0; frame < 60; ++frame)
    {
        for (int n = 0; n < engine.getHop(); n += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                phase += 2.0 * juce::MathConstants<double>::pi * hertz / 44100.0;
                const auto v = amplitude * (float) std::sin (phase);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            instance.processBlock (buffer, midi);
        }

        solvanor::test::pumpUntil ([&] { return engine.getFifo() == nullptr || engine.getFifo()->getNumReady() < engine.getHop(); });
        chartProbeClock().advanceFrames (1);
    }
}
} // namespace

// The analyser off: grid, curves, handles, meters and the edge fade alone.
static const probe::Registration chart { "chart", [] (probe::Context& c)
{
    setEverySectionOfChart (c.manager);
    c.manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    return std::unique_ptr<juce::Component> (makeView (c));
} };

// The analyser on, after a 1 kHz tone at half amplitude through the processor.
static const probe::Registration chartTone { "chart-tone", [] (probe::Context& c)
{
    auto& instance = c.instance;
    instance.setRateAndBufferSizeDetails (44100.0, 512);
    instance.prepareToPlay (44100.0, 512);
    instance.fftProcessor.setClock (chartProbeClock());

    setEverySectionOfChart (c.manager);
    c.manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);
    auto view = makeView (c);
    view->setVisible (true); // the analyser view steps only while shown
    analyseTone (instance, 1001.95, 0.5f);
    return std::unique_ptr<juce::Component> (std::move (view));
} };

// The zoom button's menu open over the chart (a popup menu needs a display).
static const probe::Registration chartZoomMenu { "chart-zoom-menu", [] (probe::Context& c)
{
    setEverySectionOfChart (c.manager);
    c.manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    auto view = makeView (c);
    view->setVisible (true);
    view->getZoomButton().openZoomSelector();
    solvanor::test::pumpUntil ([&] { return view->getNumChildComponents() > 7; });
    return std::unique_ptr<juce::Component> (std::move (view));
} };
