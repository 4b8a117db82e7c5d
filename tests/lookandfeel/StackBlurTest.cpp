/*
 * Checks applyStackBlur on single-channel images against a plain tent-kernel sum, along with its
 * radius limits, constant and impulse behaviour, and the stackblur_mul / stackblur_shr tables.
 * randomMask() and pixelsOf() convert images to and from packed row-major byte vectors, so whole
 * results can be compared with one EXPECT_EQ. Seeded mt19937 generators make every random input
 * repeatable.
 */
#include <lookandfeel/StackBlur.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace
{
// Each pixel takes the low byte of the next random number. The generator is passed by reference,
// so successive calls in a loop give different masks.
juce::Image randomMask (int width, int height, std::mt19937& rng)
{
    juce::Image image (juce::Image::SingleChannel, width, height, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) (rng() & 0xff);

    return image;
}

// Copies only width bytes per line and drops any line padding. The result always holds width ×
// height bytes in row-major order.
std::vector<juce::uint8> pixelsOf (const juce::Image& image)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::uint8> out;

    for (int y = 0; y < pixels.height; ++y)
        out.insert (out.end(), pixels.getLinePointer (y), pixels.getLinePointer (y) + pixels.width);

    return out;
}

/** The blur written out directly: each pixel the tent-weighted sum of its 2r + 1 neighbours
    (edge pixels repeated), scaled by the published multiplier and shift; rows, then columns. */
std::vector<juce::uint8> referenceBlur (std::vector<juce::uint8> p, int w, int h, int r)
{
    // The tables are indexed by r without clamping, so callers must pass r from 0 to 254. The
    // tests use 2 to 254, the range applyStackBlur clamps to.
    const std::uint32_t mul = stackblur_mul[r];
    const int shr = stackblur_shr[r];

    // at maps (line, position) to a vector index. Writing into a fresh vector means each pass
    // reads only the previous pass's pixels.
    auto pass = [&] (int lines, int length, auto at) {
        std::vector<juce::uint8> out (p.size());

        for (int line = 0; line < lines; ++line)
        {
            for (int i = 0; i < length; ++i)
            {
                std::uint64_t sum = 0;

                // Weights rise to r + 1 at the centre. For r = 2 they are 1, 2, 3, 2, 1, summing
                // to 9 = (r + 1)². std::clamp repeats the edge pixel for positions past either
                // end.
                for (int k = -r; k <= r; ++k)
                    sum += (std::uint64_t) (r + 1 - std::abs (k)) * p[at (line, std::clamp (i + k, 0, length - 1))];

                // For r = 2 (mul 456, shr 12) and a constant 255: sum = 2295, and 2295 × 456 =
                // 1046520. Shifting right by 12 gives 255.
                out[at (line, i)] = (juce::uint8) ((sum * mul) >> shr);
            }
        }

        p = out;
    };

    // The first pass runs along rows. The second swaps the roles, so line is x and position is y,
    // with the same index formula.
    pass (h, w, [w] (int y, int x) { return (size_t) (y * w + x); });
    pass (w, h, [w] (int x, int y) { return (size_t) (y * w + x); });
    return p;
}

TEST (StackBlur, MatchesDirectTentSumsOnRandomImages)
{
    std::mt19937 rng (1234);
    // The sizes include single-pixel rows and columns, and sizes smaller than most radii, so edge
    // repetition dominates many cases.
    const int sizes[][2] = { { 1, 1 }, { 1, 37 }, { 37, 1 }, { 3, 200 }, { 17, 16 }, { 33, 47 }, { 64, 31 }, { 130, 90 } };

    for (const auto& size : sizes)
    {
        for (int r : { 2, 3, 4, 7, 16, 40, 64, 254 })
        {
            SCOPED_TRACE (juce::String (size[0]) + "x" + juce::String (size[1]) + " radius " + juce::String (r));

            auto image = randomMask (size[0], size[1], rng);
            const auto expected = referenceBlur (pixelsOf (image), size[0], size[1], r);

            // The blur works in place on the image.
            applyStackBlur (image, (unsigned int) r);
            EXPECT_EQ (pixelsOf (image), expected);
        }
    }
}

TEST (StackBlur, RadiusIsLimitedToTwoTo254)
{
    std::mt19937 rng (99);
    const auto source = randomMask (300, 40, rng);

    auto blurredWith = [&] (unsigned int radius) {
        auto copy = source.createCopy();
        applyStackBlur (copy, radius);
        return pixelsOf (copy);
    };

    const auto two = blurredWith (2);
    // Radii 0 and 1 give the same result as 2, and 3 differs, so the clamp starts exactly at 2.
    EXPECT_EQ (blurredWith (0), two);
    EXPECT_EQ (blurredWith (1), two);
    EXPECT_NE (blurredWith (3), two);

    const auto max = blurredWith (254);
    // Radii above 254, up to the largest unsigned value, match 254, and 253 differs.
    EXPECT_EQ (blurredWith (300), max);
    EXPECT_EQ (blurredWith (0xffffffffu), max);
    EXPECT_NE (blurredWith (253), max);
}

TEST (StackBlur, ConstantImageStaysConstant)
{
    for (int value : { 0, 1, 128, 254, 255 })
    {
        for (unsigned int r : { 2u, 5u, 16u, 64u, 254u })
        {
            SCOPED_TRACE ("value " + juce::String (value) + " radius " + juce::String (r));

            // The image is left uninitialised because clear() then fills every pixel with the
            // alpha value.
            juce::Image image (juce::Image::SingleChannel, 90, 70, false);
            image.clear (image.getBounds(), juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) value));
            applyStackBlur (image, r);

            // Any byte change would show the sum of weights (r + 1)² and the rounded-up multiplier
            // failing to cancel.
            for (auto v : pixelsOf (image))
                ASSERT_EQ ((int) v, value);
        }
    }
}

TEST (StackBlur, ImpulseKeepsItsSumUpToRoundingAndSpreadsSymmetrically)
{
    for (int r : { 2, 4, 8 })
    {
        SCOPED_TRACE ("radius " + juce::String (r));

        // An 8 x 8 block of full white in the middle: mass 64 * 255, far from the edges.
        const int n = 8 + 4 * r + 8;
        juce::Image image (juce::Image::SingleChannel, n, n, true);
        image.clear ({ n / 2 - 4, n / 2 - 4, 8, 8 }, juce::Colours::white);

        applyStackBlur (image, (unsigned int) r);
        const auto p = pixelsOf (image);

        long sum = 0;
        for (auto v : p)
            sum += v;

        // Each output pixel rounds down by less than 1, twice; the multiplier rounds up by < 1/512.
        const long mass = 64 * 255;
        const long support = (8 + 2 * r) * (8 + 2 * r);
        // For mass 16320 the upper bound is 16320 + 63 = 16383.
        EXPECT_LE (sum, mass + mass / 256);
        // Each pixel in the support may lose up to 2. For r = 2 the support is 144 px, so the
        // bound is 16320 − 288.
        EXPECT_GE (sum, mass - 2 * support);

        // The block and image are both even-sized and centred, so the result must match under the
        // half-turn (x, y) → (n − 1 − x, n − 1 − y).
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                ASSERT_EQ (p[(size_t) (y * n + x)], p[(size_t) ((n - 1 - y) * n + (n - 1 - x))]);
    }
}

TEST (StackBlur, TablesDivideByTheKernelWeight)
{
    // For r = 0 the weight is 1, and 512 >> 9 is exactly 1. For r = 2, 4096 / 9 ≈ 455.1 rounds up
    // to 456.
    EXPECT_EQ (stackblur_mul[0], 512);
    EXPECT_EQ (stackblur_shr[0], 9);
    EXPECT_EQ (stackblur_mul[2], 456);
    EXPECT_EQ (stackblur_shr[2], 12);
    EXPECT_EQ (stackblur_mul[254], 259);
    EXPECT_EQ (stackblur_shr[254], 24);

    for (int r = 0; r < 255; ++r)
    {
        SCOPED_TRACE (r);
        const double weight = (r + 1.0) * (r + 1.0);
        const double scale = std::ldexp (1.0, stackblur_shr[r]);

        // Each multiplier is the ceiling of 2^shr / weight. The next two checks make shr the
        // largest shift that keeps the multiplier at or below 512.
        EXPECT_EQ (stackblur_mul[r], (std::uint16_t) std::ceil (scale / weight));
        EXPECT_LE (stackblur_mul[r], 512);
        EXPECT_GT (std::ceil (2.0 * scale / weight), 512.0);
        // The largest weighted sum times the multiplier fits 32 bits.
        EXPECT_LT (255.0 * weight * stackblur_mul[r], 4294967296.0);
    }
}
} // namespace
