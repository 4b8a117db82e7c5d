#include <lookandfeel/StackBlur.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// applyStackBlur on a 1000 x 600 one-channel image beside a plain running-sum box blur of the same
// image (one pass over the rows, one over the columns, same edge handling), so the ratio of the two
// shows what the tent kernel costs over the cheapest separable blur.
namespace
{
constexpr int width = 1000;
constexpr int height = 600;

std::vector<std::uint8_t> noise()
{
    std::mt19937 rng (7);
    std::vector<std::uint8_t> pixels ((size_t) width * height);
    for (auto& p : pixels)
        p = (std::uint8_t) (rng() & 0xff);
    return pixels;
}

void boxColumnStep (std::uint8_t* __restrict out, const std::uint8_t* __restrict leaving,
                    const std::uint8_t* __restrict entering, std::uint32_t* __restrict sums, int w,
                    std::uint32_t mul)
{
    for (int x = 0; x < w; ++x)
    {
        const std::uint32_t s = sums[x];
        out[x] = (std::uint8_t) ((s * mul) >> 24);
        sums[x] = s + entering[x] - leaving[x];
    }
}

/** Box blur 2r + 1 wide with running sums, in place; edge pixels repeat. */
void boxBlur (std::uint8_t* pixels, int w, int h, int r)
{
    const auto n = (std::uint32_t) (2 * r + 1);
    const auto mul = (std::uint32_t) ((1u << 24) / n + 1);

    std::vector<std::uint8_t> line ((size_t) (std::max (w, h) + 2 * r + 2));

    for (int y = 0; y < h; ++y)
    {
        auto* p = pixels + (size_t) y * (size_t) w;
        std::memset (line.data(), p[0], (size_t) r);
        std::memcpy (line.data() + r, p, (size_t) w);
        std::memset (line.data() + r + w, p[w - 1], (size_t) r + 2);

        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            sum += line[i];

        for (int x = 0; x < w; ++x)
        {
            p[x] = (std::uint8_t) ((sum * mul) >> 24);
            sum += (std::uint32_t) line[(size_t) x + n] - line[(size_t) x];
        }
    }

    auto row = [&] (int y) { return pixels + (size_t) std::clamp (y, 0, h - 1) * (size_t) w; };

    std::vector<std::uint32_t> sums ((size_t) w, 0);
    for (int k = -r; k <= r; ++k)
        for (int x = 0; x < w; ++x)
            sums[(size_t) x] += row (k)[x];

    // Rows are overwritten top to bottom: keep the originals of the last r + 1 and of the first.
    const int slots = r + 1;
    std::vector<std::uint8_t> saved ((size_t) slots * (size_t) w), top (pixels, pixels + w);

    for (int y = 0; y < h; ++y)
    {
        auto* out = pixels + (size_t) y * (size_t) w;

        if (y == h - 1)
        {
            for (int x = 0; x < w; ++x)
                out[x] = (std::uint8_t) ((sums[(size_t) x] * mul) >> 24);
            break;
        }

        std::memcpy (saved.data() + (size_t) (y % slots) * (size_t) w, out, (size_t) w);
        const auto* leaving = y - r <= 0 ? top.data() : saved.data() + (size_t) ((y - r) % slots) * (size_t) w;
        boxColumnStep (out, leaving, row (y + r + 1), sums.data(), w, mul);
    }
}

void BM_StackBlur (benchmark::State& state)
{
    auto pixels = noise();
    const auto radius = (unsigned int) state.range (0);

    for (auto _ : state)
    {
        applyStackBlur (pixels.data(), width, height, width, radius);
        benchmark::DoNotOptimize (pixels.data());
    }

    state.SetItemsProcessed (state.iterations() * width * height);
}

void BM_BoxBlur (benchmark::State& state)
{
    auto pixels = noise();
    const auto radius = (int) state.range (0);

    for (auto _ : state)
    {
        boxBlur (pixels.data(), width, height, radius);
        benchmark::DoNotOptimize (pixels.data());
    }

    state.SetItemsProcessed (state.iterations() * width * height);
}

BENCHMARK (BM_BoxBlur)->Arg (4)->Arg (16)->Arg (64)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StackBlur)->Arg (4)->Arg (16)->Arg (64)->Unit (benchmark::kMicrosecond);
} // namespace
