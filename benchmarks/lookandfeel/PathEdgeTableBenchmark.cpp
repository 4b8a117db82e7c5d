#include <lookandfeel/PathEdgeTable.h>

#include <benchmark/benchmark.h>

#include <cmath>

// Scan-converting an analyser curve of the editor's chart (1000 x 400 pixels, a point per column,
// a tone's peak and noise) with PathEdgeTable, beside juce::EdgeTable building the same table:
// the fill closed below, and its 1-pixel mitered stroke.
namespace
{
constexpr int width = 1000, height = 400;

juce::Path curve()
{
    juce::Path p;
    juce::Random random (11);
    p.startNewSubPath (-1.0f, 300.0f);

    for (int x = 0; x <= width + 1; ++x)
    {
        const auto peak = 220.0f * std::exp (-std::pow (((float) x - 420.0f) / 14.0f, 2.0f));
        p.lineTo ((float) x, 320.0f - peak - 40.0f * random.nextFloat() - 0.1f * (float) x);
    }

    return p;
}

juce::Path filled()
{
    auto p = curve();
    const auto end = p.getCurrentPosition();
    p.lineTo (end.x, 2.0f * height);
    p.lineTo (-1.0f, 2.0f * height);
    p.closeSubPath();
    return p;
}

juce::Path stroked()
{
    juce::Path outline;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, curve());
    return outline;
}

const juce::Path& shape (const benchmark::State& state)
{
    static const juce::Path shapes[] = { filled(), stroked() };
    return shapes[state.range (0)];
}

void BM_JuceEdgeTableBaseline (benchmark::State& state)
{
    const auto& path = shape (state);

    for (auto _ : state)
    {
        juce::EdgeTable table ({ width, height }, path, {});
        benchmark::DoNotOptimize (table.getMaximumBounds());
    }
}
BENCHMARK (BM_JuceEdgeTableBaseline)->ArgName ("stroke")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

void BM_PathEdgeTable (benchmark::State& state)
{
    const auto& path = shape (state);
    PathEdgeTable table;

    for (auto _ : state)
    {
        table.build ({ width, height }, path, {});
        benchmark::DoNotOptimize (table.getMaximumBounds());
    }
}
BENCHMARK (BM_PathEdgeTable)->ArgName ("stroke")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
