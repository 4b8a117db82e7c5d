#include "StackBlur.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Published with the Stack Blur algorithm: mul = ceil (2^shr / (r + 1)^2), shr as large as keeps
// mul at most 512. Products of a sum (at most 255 (r + 1)^2) and mul stay below 2^32.
const std::uint16_t stackblur_mul[255] = {
    512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512,
    454, 405, 364, 328, 298, 271, 496, 456, 420, 388, 360, 335, 312, 292, 273, 512,
    482, 454, 428, 405, 383, 364, 345, 328, 312, 298, 284, 271, 259, 496, 475, 456,
    437, 420, 404, 388, 374, 360, 347, 335, 323, 312, 302, 292, 282, 273, 265, 512,
    497, 482, 468, 454, 441, 428, 417, 405, 394, 383, 373, 364, 354, 345, 337, 328,
    320, 312, 305, 298, 291, 284, 278, 271, 265, 259, 507, 496, 485, 475, 465, 456,
    446, 437, 428, 420, 412, 404, 396, 388, 381, 374, 367, 360, 354, 347, 341, 335,
    329, 323, 318, 312, 307, 302, 297, 292, 287, 282, 278, 273, 269, 265, 261, 512,
    505, 497, 489, 482, 475, 468, 461, 454, 447, 441, 435, 428, 422, 417, 411, 405,
    399, 394, 389, 383, 378, 373, 368, 364, 359, 354, 350, 345, 341, 337, 332, 328,
    324, 320, 316, 312, 309, 305, 301, 298, 294, 291, 287, 284, 281, 278, 274, 271,
    268, 265, 262, 259, 257, 507, 501, 496, 491, 485, 480, 475, 470, 465, 460, 456,
    451, 446, 442, 437, 433, 428, 424, 420, 416, 412, 408, 404, 400, 396, 392, 388,
    385, 381, 377, 374, 370, 367, 363, 360, 357, 354, 350, 347, 344, 341, 338, 335,
    332, 329, 326, 323, 320, 318, 315, 312, 310, 307, 304, 302, 299, 297, 294, 292,
    289, 287, 285, 282, 280, 278, 275, 273, 271, 269, 267, 265, 263, 261, 259
};

const std::uint8_t stackblur_shr[255] = {
    9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17,
    17, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 18, 18, 18, 18, 19,
    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 20,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24
};

namespace
{
using u8 = std::uint8_t;
using u32 = std::uint32_t;

/* The tent kernel as running sums. With s the edge-extended line (s[i] = p[clamp (i - r)]), the
   weighted sum T at x changes by D = (sum of the r + 1 values right of the centre) - (sum of the
   r + 1 values up to the centre), and D changes by s[x + 2r + 2] - 2 s[x + r + 1] + s[x]. All in
   unsigned arithmetic: D wraps below zero, T never exceeds 255 (r + 1)^2. */

constexpr int stripRows = 16;

/** Blurs 16 lines at once, stored interleaved (value i of line l at in[i * 16 + l]), so the inner
    loop runs across lines and vectorises. in holds width + 2r + 2 edge-extended values per line. */
void blurStrip (u8* __restrict out, const u8* __restrict in, int width, int r, u32 mul, int shr)
{
    constexpr int L = stripRows;
    u32 t[L] = {}, d[L] = {};

    for (int k = 0; k <= 2 * r; ++k)
    {
        const auto w = (u32) (r + 1 - std::abs (k - r));
        for (int l = 0; l < L; ++l)
            t[l] += w * in[k * L + l];
    }

    for (int k = 0; k <= 2 * r + 1; ++k)
        for (int l = 0; l < L; ++l)
            d[l] += k <= r ? 0u - in[k * L + l] : (u32) in[k * L + l];

    for (int x = 0; x < width; ++x)
    {
        const u8* a = in + (size_t) x * L;
        const u8* b = in + (size_t) (x + r + 1) * L;
        const u8* c = in + (size_t) (x + 2 * r + 2) * L;
        u8* o = out + (size_t) x * L;

        for (int l = 0; l < L; ++l)
        {
            o[l] = (u8) ((t[l] * mul) >> shr);
            t[l] += d[l];
            d[l] += (u32) c[l] + a[l] - 2u * b[l];
        }
    }
}

/** Transposes a 16 x 16 block of bytes: row i of the block starts at rows[i]; column j of it
    becomes the 16 bytes at dst + 16 j. */
void transpose16 (const u8* const rows[stripRows], u8* dst)
{
#if defined(__SSE2__)
    __m128i a[16], b[16];

    for (int i = 0; i < 16; ++i)
        a[i] = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rows[i]));

    // Interleaving the first half of the rows with the second, four times over, transposes.
    for (int round = 0; round < 4; ++round)
    {
        for (int i = 0; i < 8; ++i)
        {
            b[2 * i] = _mm_unpacklo_epi8 (a[i], a[i + 8]);
            b[2 * i + 1] = _mm_unpackhi_epi8 (a[i], a[i + 8]);
        }

        std::copy (std::begin (b), std::end (b), std::begin (a));
    }

    for (int i = 0; i < 16; ++i)
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dst + 16 * i), a[i]);
#else
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            dst[16 * j + i] = rows[i][j];
#endif
}

void blurRows (u8* pixels, int width, int height, int lineStride, int r, u32 mul, int shr)
{
    constexpr int L = stripRows;
    const int extended = width + 2 * r + 2;
    const int blocks = width / L;
    std::vector<u8> in ((size_t) extended * L), out ((size_t) width * L);

    for (int y0 = 0; y0 < height; y0 += L)
    {
        const int rows = std::min (L, height - y0);

        // Lanes past the last row repeat it and are not written back.
        u8* row[L];
        for (int l = 0; l < L; ++l)
            row[l] = pixels + (size_t) (y0 + std::min (l, rows - 1)) * (size_t) lineStride;

        // Interleave the strip's rows, edge pixels repeated r times before and r + 2 times after.
        u8 first[L], last[L];
        for (int l = 0; l < L; ++l)
        {
            first[l] = row[l][0];
            last[l] = row[l][width - 1];
        }

        for (int i = 0; i < r; ++i)
            std::memcpy (in.data() + (size_t) i * L, first, L);
        for (int i = width + r; i < extended; ++i)
            std::memcpy (in.data() + (size_t) i * L, last, L);

        for (int b = 0; b < blocks; ++b)
        {
            const u8* block[L];
            for (int l = 0; l < L; ++l)
                block[l] = row[l] + b * L;
            transpose16 (block, in.data() + (size_t) (b * L + r) * L);
        }

        for (int x = blocks * L; x < width; ++x)
            for (int l = 0; l < L; ++l)
                in[(size_t) (x + r) * L + (size_t) l] = row[l][x];

        blurStrip (out.data(), in.data(), width, r, mul, shr);

        for (int b = 0; b < blocks; ++b)
        {
            const u8* block[L];
            for (int i = 0; i < L; ++i)
                block[i] = out.data() + (size_t) (b * L + i) * L;

            u8 tile[L * L];
            transpose16 (block, tile);

            for (int l = 0; l < rows; ++l)
                std::memcpy (row[l] + b * L, tile + l * L, L);
        }

        for (int x = blocks * L; x < width; ++x)
            for (int l = 0; l < rows; ++l)
                row[l][x] = out[(size_t) x * L + (size_t) l];
    }
}

/** One output row of the column pass, and the step of every column's sums to the next row.
    a, b and c are the original rows y - r, y + 1 and y + r + 2 (clamped to the image). */
void columnStep (u8* __restrict out, const u8* __restrict a, const u8* __restrict b, const u8* __restrict c,
                 u32* __restrict t, u32* __restrict d, int width, u32 mul, int shr)
{
    for (int x = 0; x < width; ++x)
    {
        const u32 sum = t[x];
        out[x] = (u8) ((sum * mul) >> shr);
        t[x] = sum + d[x];
        d[x] += (u32) c[x] + a[x] - 2u * b[x];
    }
}

void blurColumns (u8* pixels, int width, int height, int lineStride, int r, u32 mul, int shr)
{
    auto row = [&] (int y) { return pixels + (size_t) std::clamp (y, 0, height - 1) * (size_t) lineStride; };

    std::vector<u32> t ((size_t) width, 0), d ((size_t) width, 0);

    for (int k = -r; k <= r + 1; ++k)
    {
        const u8* p = row (k);
        const auto w = (u32) (r + 1 - std::abs (k));

        for (int x = 0; x < width; ++x)
        {
            if (k <= r)
                t[(size_t) x] += w * p[x];
            d[(size_t) x] += k <= 0 ? 0u - p[x] : (u32) p[x];
        }
    }

    // Rows are overwritten top to bottom, so the originals of the last r + 1 rows are kept aside,
    // and the first row for the clamped rows above the image.
    const int slots = r + 1;
    std::vector<u8> saved ((size_t) slots * (size_t) width), top (pixels, pixels + width);

    for (int y = 0; y < height; ++y)
    {
        u8* out = pixels + (size_t) y * (size_t) lineStride;

        if (y == height - 1)
        {
            for (int x = 0; x < width; ++x)
                out[x] = (u8) ((t[(size_t) x] * mul) >> shr);
            break;
        }

        std::memcpy (saved.data() + (size_t) (y % slots) * (size_t) width, out, (size_t) width);
        const u8* above = y - r <= 0 ? top.data() : saved.data() + (size_t) ((y - r) % slots) * (size_t) width;

        columnStep (out, above, row (y + 1), row (y + r + 2), t.data(), d.data(), width, mul, shr);
    }
}
} // namespace

void applyStackBlur (std::uint8_t* pixels, int width, int height, int lineStride, unsigned int radius)
{
    if (pixels == nullptr || width < 1 || height < 1)
        return;

    const int r = (int) std::clamp (radius, 2u, 254u);
    const u32 mul = stackblur_mul[r];
    const int shr = stackblur_shr[r];

    blurRows (pixels, width, height, lineStride, r, mul, shr);
    blurColumns (pixels, width, height, lineStride, r, mul, shr);
}

void applyStackBlur (juce::Image& image, unsigned int radius)
{
    if (! image.isValid())
        return;

    // Meant for the one-channel masks of the shadows: other formats are blurred byte by byte.
    jassert (image.getFormat() == juce::Image::SingleChannel);

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    applyStackBlur (pixels.data, pixels.width, pixels.height, pixels.lineStride, radius);
}
