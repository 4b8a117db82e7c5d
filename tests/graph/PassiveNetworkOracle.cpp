/*
 * Computes a reference response for the passive section's circuit in double precision, for the
 * model tests to compare against. componentsForSettings turns the settings into sixteen component
 * values through pot tapers and frequency-switch fits. passiveMagnitude puts each branch's complex
 * admittance into a nodal matrix, with the input held at 1 V and ground as reference, solves it,
 * and scales the output node's magnitude by a fixed make-up gain. The branch table, isCapacitor
 * and admittance must all agree on the component numbering.
 */
#include "PassiveNetworkOracle.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace solvanor::test
{
namespace
{
using Complex = std::complex<double>;

// Identity up to 79 on the 0..100 pot scale, then a quintic fit; the component tests expect about
// 84.2 at 80.
double taper (double x)
{
    if (x <= 79.0)
        return x;
    return 1.8858e-5 * std::pow (x, 5) - 0.00841666 * std::pow (x, 4) + 1.50421 * std::pow (x, 3)
           - 134.337 * x * x + 5993.2 * x - 106818.0;
}

// Maps a 0..10 knob to 0..100 and clamps it, so 10.6 gives 100 and -0.4 gives 0 and the pot parts
// derived from it stay positive.
double knob (double value)
{
    return 10.0 * std::clamp (value, 0.0, 10.0);
}

// Circuit nodes. The input is driven with 1 V; ground is the reference.
enum Node
{
    // The two negative nodes get no matrix row: the input voltage is known and ground is zero, so
    // only a through out are unknowns.
    inputNode = -1,
    ground = -2,
    a = 0, // between the high-boost pot's input part and the rest of the high-boost network
    b,     // resonance capacitor to inductor
    c,     // inductor to bandwidth resistor
    d,     // bandwidth resistor to 100 ohm
    u,     // high-boost network out: high cut and low cut start here
    m,     // high-cut series pot to its shunt
    e,     // 150 ohm to high-cut capacitor
    l,     // high cut out, low-boost network and the 20 kOhm
    p,     // low-cut pot and capacitor to 2 kOhm
    out,   // unloaded output
    nodeCount
};

struct Branch
{
    int from, to;
    int component;
};

// Which two nodes each component joins.
constexpr Branch branches[] = {
    { inputNode, a, 0 }, { a, u, 1 },  { a, b, 2 },  { b, c, 3 },  { c, d, 4 },  { d, u, 5 },
    { u, m, 6 },         { m, l, 7 },  { m, e, 8 },  { e, l, 9 },  { u, p, 10 }, { u, p, 11 },
    { p, out, 12 },      { l, ground, 13 }, { l, ground, 14 }, { l, out, 15 },
};

// Components 2, 9, 11 and 13 are capacitors and 3 is the inductor; admittance treats every other
// index as a resistor.
bool isCapacitor (int component)
{
    return component == 2 || component == 9 || component == 11 || component == 13;
}

Complex admittance (const PassiveComponents& values, int component, double omega)
{
    const auto value = values[(size_t) component];
    if (isCapacitor (component))
        return Complex (0.0, omega * value);
    if (component == 3)
        return 1.0 / Complex (0.0, omega * value);
    return Complex (1.0 / value, 0.0);
}

// Takes the matrix and currents by value, so the caller's copies are left as they were; Gaussian
// elimination with partial pivoting, then back substitution.
std::vector<Complex> solve (std::vector<std::vector<Complex>> y, std::vector<Complex> i)
{
    const auto n = i.size();

    for (size_t col = 0; col < n; ++col)
    {
        // Swaps the row with the largest magnitude in this column into place in both y and i, so
        // each equation keeps its own right-hand side.
        auto pivot = col;
        for (auto row = col + 1; row < n; ++row)
            if (std::abs (y[row][col]) > std::abs (y[pivot][col]))
                pivot = row;
        std::swap (y[col], y[pivot]);
        std::swap (i[col], i[pivot]);

        for (auto row = col + 1; row < n; ++row)
        {
            const auto factor = y[row][col] / y[col][col];
            for (auto k = col; k < n; ++k)
                y[row][k] -= factor * y[col][k];
            i[row] -= factor * i[col];
        }
    }

    std::vector<Complex> v (n);
    // row-- > 0 runs row from n-1 down to 0 without wrapping the unsigned counter.
    for (auto row = n; row-- > 0;)
    {
        auto sum = i[row];
        for (auto k = row + 1; k < n; ++k)
            sum -= y[row][k] * v[k];
        v[row] = sum / y[row][row];
    }
    return v;
}
} // namespace

PassiveComponents componentsForSettings (const PassiveSettings& s)
{
    PassiveComponents v { 20001.0, 1.0, 14.4e-9, 0.175, 1.0, 100.0, 2107.0, 1.0,
                          150.0, 127e-9, 1.0, 47e-9, 2000.0, 1e-6, 1.0, 20000.0 };

    // The high-boost pot's two parts sum to 20002 ohm; at knob 10 boost is 198.9·100+1 = 19891, so
    // v[0] is 111.
    const auto boost = 198.9 * knob (s.hiBoost) + 1.0;
    v[0] = 20002.0 - boost;
    v[1] = boost;

    const auto f = s.hiBoostFreq;
    v[2] = (std::pow (10.0, (12171.630662138487 - f) / 8000.0) + 0.9894936023826073) / 1e9;
    v[3] = (f <= 16000.0 ? 5.1727e-15 * std::pow (f, 4) - 6.411e-20 * std::pow (f, 5) - 1.5721e-10 * std::pow (f, 3)
                               + 2.22931e-6 * f * f - 0.0148656 * f + 46.625
                         : -9.866e-8 * f * f + 1.59e-12 * std::pow (f, 3) + 0.00162904 * f)
           / 100.0;
    v[4] = 130.26 * knob (s.hiBoostBandwidth) + 1.0;

    // The high-cut pot's parts sum to 2108 ohm: knob 0 gives cut 2107 and v[7] 1, while knob 10
    // gives cut 1 and v[7] 2107.
    const auto cut = ((knob (s.hiCut) / 100.0) * -27.0 + 27.0) * 78.0 + 1.0;
    v[6] = cut;
    v[7] = 2108.0 - cut;
    // A frequency outside 5..20 kHz gives the end's capacitor value.
    const auto hiCutFreq = std::clamp (s.hiCutFreq, 5000.0, 20000.0);
    v[9] = (std::pow (10.0, (50078.4 - hiCutFreq) / 11519.4) + 2175.58) / 1e11;

    v[10] = 780.0 * taper (knob (s.loCut)) + 1.0;
    v[14] = 78.0 * taper (knob (s.loBoost)) + 1.0;

    const auto lowSwitch = s.loFreq <= 30.0;
    const auto lf = s.loFreq;
    v[11] = (std::pow (10.0, ((lowSwitch ? 72.4946 : 108.519) - lf) / (lowSwitch ? 38.0692 : 64.3284))
             + (lowSwitch ? 8.70084 : 5.15148)) / 1e9;
    v[13] = (std::pow (10.0, ((lowSwitch ? 89.4578 : 112.782) - lf) / (lowSwitch ? 42.0074 : 56.2154))
             + (lowSwitch ? 13.9736 : 10.312)) / 1e8;
    return v;
}

double passiveMagnitude (const PassiveComponents& components, double omega)
{
    std::vector<std::vector<Complex>> y (nodeCount, std::vector<Complex> (nodeCount));
    std::vector<Complex> currents (nodeCount);

    for (const auto& branch : branches)
    {
        const auto g = admittance (components, branch.component, omega);

        for (const auto& [self, other] : { std::pair { branch.from, branch.to }, std::pair { branch.to, branch.from } })
        {
            if (self < 0)
                continue;
            y[(size_t) self][(size_t) self] += g;
            // A branch to the input adds g times 1 V to the right-hand side instead of a matrix
            // entry; a branch to ground adds only its diagonal term.
            if (other == inputNode)
                currents[(size_t) self] += g; // the source's 1 V through this branch
            else if (other != ground)
                y[(size_t) self][(size_t) other] -= g;
        }
    }

    constexpr double makeUpGain = 12.531507;
    return std::abs (solve (y, currents)[out]) * makeUpGain;
}
} // namespace solvanor::test
