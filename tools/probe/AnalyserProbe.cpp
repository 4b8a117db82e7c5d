#include "ProbeRegistry.h"

#include <analyser/SveFftAnalyserView.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>
#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>

#include <cmath>

// The analyser view alone on the chart's 1038 x 379 area, after a signal fed through
// the processor, one hop per display frame for 60 frames on a hand-moved clock. "ANALYSER SLOPE" and the other
// settings come from --set-na.
namespace
{
solvanor::test::ManualFrameClock& probeClock()
{
    static solvanor::test::ManualFrameClock clock;
    return clock;
}

using Generator = std::function<float()>;

std::unique_ptr<juce::Component> makeFedView (probe::Context& c, Generator next)
{
    constexpr int blockSize = 512;
    auto& instance = c.instance;
    instance.setRateAndBufferSizeDetails (44100.0, blockSize);
    instance.prepareToPlay (44100.0, blockSize);
    instance.fftProcessor.setClock (probeClock());

    auto view = std::make_unique<SveFftAnalyserView> (instance.fftProcessor, c.manager, probeClock());
    view->setBounds (0, 0, 1038, 379);

    solvanor::test::pumpUntil ([&] { return instance.fftProcessor.isAnalysisThreadRunning(); });

    solvanor::test::pumpUntil ([&] { return ! instance.fftProcessor.getPauseHandshake().isPauseRequested(); });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto& engine = instance.fftProcessor;

    // Per frame one hop of audio, which the thread turns into that frame's spectrum.
    for (int frame = 0; frame < 60; ++frame)
    {
        for (int n = 0; n < engine.getHop(); n += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = next();
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }

            instance.processBlock (buffer, midi);
        }

        solvanor::test::pumpUntil ([&] { return engine.getFifo() == nullptr || engine.getFifo()->getNumReady() < engine.getHop(); });
        probeClock().advanceFrames (1);
    }

    return view;
}
} // namespace

// A 1001.95 Hz tone at half amplitude.
static const probe::Registration analyser { "analyser", [] (probe::Context& c)
{
    double phase = 0.0;
    return makeFedView (c, [phase]() mutable
    {
        phase += 2.0 * juce::MathConstants<double>::pi * 1001.95 / 44100.0;
        return 0.5f * (float) std::sin (phase);
    });
} };

// Pink noise (Kellet's filter over white noise), about -12 dB RMS.
static const probe::Registration analyserPink { "analyser-pink", [] (probe::Context& c)
{
    struct Pink
    {
        juce::Random random { 7 };
        float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

        float operator()()
        {
            const auto white = random.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99886f * b0 + white * 0.0555179f;
            b1 = 0.99332f * b1 + white * 0.0750759f;
            b2 = 0.96900f * b2 + white * 0.1538520f;
            b3 = 0.86650f * b3 + white * 0.3104856f;
            b4 = 0.55000f * b4 + white * 0.5329522f;
            b5 = -0.7616f * b5 - white * 0.0168980f;
            const auto pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
            b6 = white * 0.115926f;
            return pink * 0.11f;
        }
    };

    auto pink = std::make_shared<Pink>();
    return makeFedView (c, [pink] { return (*pink)(); });
} };
