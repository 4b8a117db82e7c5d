/*
 * Builds the passive network as a tree of elements whose impedances are ratios of polynomials in
 * s. The model keeps every coefficient current as component values change, and multiplies the
 * chart curve by the voltage ratio between two arms. Initialisation fills sixteen components,
 * joins them in series and parallel pairs and two star legs, and then builds the two arms.
 * Changing a component recomputes upward through each parents pointer. Children and parents point
 * into the model's own elements array, and freePultec resets every element, pointers included.
 */
#include "graph/PultecModel.h"

#include "graph/GraphData.h"

#include <algorithm>
#include <cmath>

namespace
{
using Coefficients = std::array<float, PultecElement::maxCoefficients>;

/** out += a * b (polynomial product), single precision. Terms beyond the buffer are dropped,
    which only a network larger than ours could need.
*/
void addProduct (Coefficients& out, const Coefficients& a, int aCount, const Coefficients& b, int bCount)
{
    // Example: (1 + 2s)(3 + s) adds 3 to out[0], 1 + 6 = 7 to out[1] and 2 to out[2].
    for (int i = 0; i < aCount; ++i)
        for (int j = 0; j < bCount && i + j < PultecElement::maxCoefficients; ++j)
            out[(size_t) (i + j)] += a[(size_t) i] * b[(size_t) j];
}

/** out += a * b * c, single precision. */
void addProduct (Coefficients& out,
                 const Coefficients& a, int aCount,
                 const Coefficients& b, int bCount,
                 const Coefficients& c, int cCount)
{
    for (int i = 0; i < aCount; ++i)
        for (int j = 0; j < bCount; ++j)
            for (int k = 0; k < cCount && i + j + k < PultecElement::maxCoefficients; ++k)
                out[(size_t) (i + j + k)] += a[(size_t) i] * b[(size_t) j] * c[(size_t) k];
}

int limitCount (int count)
{
    // Holds a count to 0..maxCoefficients, so the product loops never read past a coefficient
    // array.
    return std::clamp (count, 0, PultecElement::maxCoefficients);
}

bool hasTwoChildren (const PultecElement& e)
{
    return e.children[0] != nullptr && e.children[1] != nullptr && e.children[2] == nullptr;
}

bool hasThreeChildren (const PultecElement& e)
{
    return e.children[0] != nullptr && e.children[1] != nullptr && e.children[2] != nullptr;
}

void computeSeries (PultecElement& e)
{
    const auto& x = *e.children[0];
    const auto& y = *e.children[1];
    e.num = {};
    e.den = {};
    // Series: x.num/x.den + y.num/y.den = (xn·yd + yn·xd) / (xd·yd).
    addProduct (e.num, x.num, x.numCount, y.den, y.denCount);
    addProduct (e.num, y.num, y.numCount, x.den, x.denCount);
    addProduct (e.den, x.den, x.denCount, y.den, y.denCount);
}

void computeParallel (PultecElement& e)
{
    const auto& x = *e.children[0];
    const auto& y = *e.children[1];
    e.num = {};
    e.den = {};
    // Parallel: (xn·yn) / (xn·yd + yn·xd), the product over the sum of the two impedances.
    addProduct (e.num, x.num, x.numCount, y.num, y.numCount);
    addProduct (e.den, x.num, x.numCount, y.den, y.denCount);
    addProduct (e.den, y.num, y.numCount, x.den, x.denCount);
}

void computeWyeLeg (PultecElement& e)
{
    const auto& x = *e.children[0];
    const auto& y = *e.children[1];
    const auto& z = *e.children[2];
    e.num = {};
    e.den = {};
    // A star leg is Zx·Zy / (Zx + Zy + Zz); multiplying through by xd·yd·zd gives this numerator
    // and the three denominator terms.
    addProduct (e.num, x.num, x.numCount, y.num, y.numCount, z.den, z.denCount);
    addProduct (e.den, x.num, x.numCount, y.den, y.denCount, z.den, z.denCount);
    addProduct (e.den, x.den, x.denCount, y.den, y.denCount, z.num, z.numCount);
    addProduct (e.den, x.den, x.denCount, y.num, y.numCount, z.den, z.denCount);
}

void computeElement (PultecElement& e)
{
    switch (e.type)
    {
        // A compound whose children do not match its type keeps its previous coefficients.
        // Components have nothing to compute.
        case PultecElementType::series:
            if (hasTwoChildren (e))
                computeSeries (e);
            break;

        case PultecElementType::parallel:
            if (hasTwoChildren (e))
                computeParallel (e);
            break;

        case PultecElementType::wyeLeg:
            if (hasThreeChildren (e))
                computeWyeLeg (e);
            break;

        case PultecElementType::resistor:
        case PultecElementType::capacitor:
        case PultecElementType::inductor:
            break;
    }
}

/** Coefficient counts of a compound of the given type over its children, as the products of
    the compute functions above produce them.
*/
void setCountsFromChildren (PultecElement& e)
{
    const auto& x = *e.children[0];
    const auto& y = *e.children[1];

    if (e.type == PultecElementType::series)
    {
        // A product of m and n coefficients has m + n - 1 of them. Example: the capacitor (num 1,
        // den 2) in series with the inductor (num 2, den 1) gives num max(1, 3) = 3 and den 2,
        // which matches (1 + s²LC)/(sC).
        e.numCount = std::max (x.numCount + y.denCount - 1, y.numCount + x.denCount - 1);
        e.denCount = x.denCount + y.denCount - 1;
    }
    else if (e.type == PultecElementType::parallel)
    {
        e.numCount = x.numCount + y.numCount - 1;
        e.denCount = std::max (x.numCount + y.denCount - 1, y.numCount + x.denCount - 1);
    }
    else
    {
        const auto& z = *e.children[2];
        // A three-factor product of a, b and c coefficients has a + b + c - 2 of them.
        e.numCount = x.numCount + y.numCount + z.denCount - 2;
        e.denCount = std::max ({ x.numCount + y.denCount + z.denCount - 2,
                                 x.denCount + y.denCount + z.numCount - 2,
                                 x.denCount + y.numCount + z.denCount - 2 });
    }

    e.numCount = limitCount (e.numCount);
    e.denCount = limitCount (e.denCount);
}

void initializePair (PultecElement& e, PultecElement& a, PultecElement& b, PultecElementType type)
{
    // Only parents[0] of each child is set here. Counts come before the calculation, because the
    // products read them.
    e.type = type;
    e.children = { &a, &b, nullptr };
    e.parents = {};
    a.parents[0] = &e;
    b.parents[0] = &e;
    e.num = {};
    e.den = {};
    setCountsFromChildren (e);
    // The new compound has no parents yet, so only it is computed.
    calculateElement (e);
}

void initializeComponent (PultecElement& e, PultecElementType type, float value)
{
    // The element is fully reset first, pointers included, so a component starts with no children
    // and no parents.
    e = {};
    e.type = type;
    e.numCount = type == PultecElementType::inductor ? 2 : 1;
    e.denCount = type == PultecElementType::capacitor ? 2 : 1;

    switch (type)
    {
        // R is R/1, a capacitor is 1/(C·s) with C at den[1], and an inductor is L·s with L at
        // num[1]. setPultecVal writes to the same slots.
        case PultecElementType::resistor:  e.num[0] = value; e.den[0] = 1.0f; break;
        case PultecElementType::capacitor: e.num[0] = 1.0f;  e.den[1] = value; break;
        case PultecElementType::inductor:  e.num[1] = value; e.den[0] = 1.0f; break;
        case PultecElementType::series:
        case PultecElementType::parallel:
        case PultecElementType::wyeLeg:    break;
    }
}

struct ComponentSpec
{
    PultecElementType type;
    float value;
};

// The network at rest; the knob front end moves the potentiometers, capacitors and the inductor.
constexpr std::array<ComponentSpec, 16> initialComponents { {
    { PultecElementType::resistor, 20001.0f },  //  0 high-boost pot, input part
    { PultecElementType::resistor, 1.0f },      //  1 high-boost pot, resonant part
    { PultecElementType::capacitor, 14.4e-9f }, //  2 high-boost resonance capacitor
    { PultecElementType::inductor, 0.175f },    //  3 high-boost resonance inductor
    { PultecElementType::resistor, 1.0f },      //  4 high-boost bandwidth
    { PultecElementType::resistor, 100.0f },    //  5
    { PultecElementType::resistor, 2107.0f },   //  6 high-cut pot, series part
    { PultecElementType::resistor, 1.0f },      //  7 high-cut pot, shunt part
    { PultecElementType::resistor, 150.0f },    //  8
    { PultecElementType::capacitor, 127e-9f },  //  9 high-cut capacitor
    { PultecElementType::resistor, 1.0f },      // 10 low-cut pot
    { PultecElementType::capacitor, 47e-9f },   // 11 low-cut capacitor
    { PultecElementType::resistor, 2000.0f },   // 12
    { PultecElementType::capacitor, 1e-6f },    // 13 low-boost capacitor
    { PultecElementType::resistor, 1.0f },      // 14 low-boost pot
    { PultecElementType::resistor, 20000.0f },  // 15
} };

struct Complex
{
    float re, im;
};

/** p(jw) from the powers of w: the even powers alternate in sign on the real axis, the odd ones
    on the imaginary axis.
*/
Complex evaluateAtJw (const PultecElement& e, bool numerator, const float* powers)
{
    const auto& a = numerator ? e.num : e.den;
    const auto count = numerator ? e.numCount : e.denCount;

    float plusRe = 0.0f, minusRe = 0.0f, plusIm = 0.0f, minusIm = 0.0f;

    // The powers of j cycle 1, j, -1, -j with k mod 4. Example: coefficient 3 at k = 2 with w = 10
    // adds 300 to minusRe, giving -300 on the real axis.
    for (int k = 1; k < count; ++k)
    {
        const auto term = a[(size_t) k] * powers[k];

        switch (k % 4)
        {
            case 0: plusRe += term; break;
            case 1: plusIm += term; break;
            case 2: minusRe += term; break;
            default: minusIm += term; break;
        }
    }

    // A count of 0 evaluates to 0 + 0j.
    const auto constant = count > 0 ? a[0] : 0.0f;
    return { constant + plusRe - minusRe, plusIm - minusIm };
}
} // namespace

void initializeSeries (PultecElement& e, PultecElement& a, PultecElement& b)
{
    initializePair (e, a, b, PultecElementType::series);
}

void initializeParallel (PultecElement& e, PultecElement& a, PultecElement& b)
{
    initializePair (e, a, b, PultecElementType::parallel);
}

void calculateElement (PultecElement& e)
{
    computeElement (e);

    // An element shared by both star legs is reached twice from below; recomputing is cheap and
    // gives the same result.
    for (auto* parent : e.parents)
        if (parent != nullptr)
            calculateElement (*parent);
}

void setPultecVal (PultecElement& e, float value)
{
    switch (e.type)
    {
        // Only the slot that initializeComponent put the value in changes, so the rest of the
        // element's coefficients stay valid.
        case PultecElementType::resistor:  e.num[0] = value; break;
        case PultecElementType::capacitor: e.den[1] = value; break;
        case PultecElementType::inductor:  e.num[1] = value; break;
        case PultecElementType::series:
        case PultecElementType::parallel:
        case PultecElementType::wyeLeg:    break;
    }

    // A component has nothing of its own to compute, so recalculation starts at its parents and
    // climbs to the arms.
    for (auto* parent : e.parents)
        if (parent != nullptr)
            calculateElement (*parent);
}

void initializePultec (PultecModel& model)
{
    auto& el = model.elements;

    for (size_t i = 0; i < initialComponents.size(); ++i)
        initializeComponent (el[i], initialComponents[i].type, initialComponents[i].value);

    // Elements past the components are cleared before any compound is built into them.
    for (size_t i = initialComponents.size(); i < el.size(); ++i)
        el[i] = {};

    // Compound children are always built before the compound that contains them, because each
    // initialisation computes from its children's coefficients.
    initializeSeries (el[16], el[2], el[3]);
    initializeSeries (el[17], el[4], el[5]);
    initializeSeries (el[18], el[16], el[17]);  // resonant branch
    initializeParallel (el[19], el[18], el[1]);
    initializeSeries (el[20], el[0], el[19]);   // high-boost network
    initializeSeries (el[21], el[8], el[9]);
    initializeParallel (el[22], el[7], el[21]);
    initializeSeries (el[23], el[6], el[22]);   // high-cut network
    initializeParallel (el[24], el[10], el[11]);
    initializeSeries (el[25], el[24], el[12]);  // low-cut network
    initializeParallel (el[26], el[13], el[14]); // low-boost network

    // The delta of the high-cut network, the low-cut network and the 20 kOhm resistor becomes a
    // star. The output is unloaded, so its own leg carries no current and is left out.
    auto& upperLeg = el[27];
    auto& lowerLeg = el[28];
    // The legs are built by hand because they have three children, and because those children each
    // get two parents, which initializePair does not set.
    upperLeg.type = PultecElementType::wyeLeg;
    upperLeg.children = { &el[25], &el[23], &el[15] };
    lowerLeg.type = PultecElementType::wyeLeg;
    lowerLeg.children = { &el[15], &el[23], &el[25] };

    for (auto* leg : { &upperLeg, &lowerLeg })
    {
        leg->parents = {};
        leg->num = {};
        leg->den = {};
        setCountsFromChildren (*leg);
    }

    // el[25], el[23] and el[15] had no parent before this, so overwriting their parent lists loses
    // nothing. From now on a change to any of them recomputes both legs.
    for (auto* shared : { &el[25], &el[23], &el[15] })
        shared->parents = { &upperLeg, &lowerLeg, nullptr };

    // The arms do not exist yet, so these calls compute the legs alone.
    calculateElement (upperLeg);
    calculateElement (lowerLeg);

    // Building the arms sets each leg's parents[0] to its arm, which lets a component change reach
    // the arms through the legs.
    initializeSeries (el[PultecModel::upperArm], el[20], upperLeg);
    initializeSeries (el[PultecModel::lowerArm], el[26], lowerLeg);
}

void freePultec (PultecModel& model)
{
    for (auto& e : model.elements)
        e = {};
}

void applyPultecToGraphData (const GraphData& grid, const PultecModel& model)
{
    // With an empty grid or a null buffer the curve is left untouched.
    if (grid.n <= 0 || grid.curve == nullptr || grid.omega == nullptr)
        return;

    const auto& upper = model.elements[PultecModel::upperArm];
    const auto& lower = model.elements[PultecModel::lowerArm];

    for (int i = 0; i < grid.n; ++i)
    {
        const auto w = grid.omega[i];
        float powers[PultecElement::maxCoefficients];
        // The powers are built by repeated multiplication, so powers[k] = w^k for every k that
        // evaluateAtJw reads.
        powers[0] = 1.0f;

        for (int k = 1; k < PultecElement::maxCoefficients; ++k)
            powers[k] = powers[k - 1] * w;

        const auto nu = evaluateAtJw (upper, true, powers);
        const auto du = evaluateAtJw (upper, false, powers);
        const auto nl = evaluateAtJw (lower, true, powers);
        const auto dl = evaluateAtJw (lower, false, powers);

        // H = Z30 / (Z29 + Z30) = Nl Du / (Nu Dl + Nl Du). The products span far more than single
        // precision holds, so the quotient is formed in extended precision.
        using Wide = long double;
        const Wide topRe = (Wide) nl.re * du.re - (Wide) nl.im * du.im;
        const Wide topIm = (Wide) nl.re * du.im + (Wide) nl.im * du.re;
        const Wide bottomRe = (Wide) nu.re * dl.re - (Wide) nu.im * dl.im + topRe;
        const Wide bottomIm = (Wide) nu.re * dl.im + (Wide) nu.im * dl.re + topIm;
        // Only the finished quotient is narrowed to float, after the wide products have cancelled
        // their scale.
        const auto squaredMagnitude = (float) ((topRe * topRe + topIm * topIm)
                                               / (bottomRe * bottomRe + bottomIm * bottomIm));

        // The existing curve value is multiplied rather than replaced, so other factors already in
        // the curve are kept.
        const auto value = grid.curve[i] * std::sqrt (squaredMagnitude) * PultecModel::makeUpGain;
        // A non-finite result, such as 0/0 when top and bottom both vanish, is stored as 0.
        grid.curve[i] = std::isfinite (value) ? value : 0.0f;
    }
}
