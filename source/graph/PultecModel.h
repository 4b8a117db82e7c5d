#pragma once

#include <array>
#include <cstdint>

struct GraphData;

/** What a network element is: a component (resistor, capacitor, inductor) or a combination of
    other elements.
*/
enum class PultecElementType : int32_t
{
    resistor = 1,
    capacitor = 2,
    inductor = 3,
    series = 4,
    parallel = 5,
    wyeLeg = 6 // one leg of the star that replaces a delta: Z1 Z2 / (Z1 + Z2 + Z3)
};

/** One element of the passive-section network. Its impedance is num(s) / den(s), coefficients
    lowest power of s first, in single precision.

    A component keeps its value in one coefficient (resistance in num[0], capacitance in den[1],
    inductance in num[1]); a compound holds the polynomials combined from its children. Parents are
    the compounds that contain the element, so that a changed component can be carried upward.
*/
struct PultecElement
{
    /** Enough for the largest polynomial of the network (the two arms, degree 4). */
    static constexpr int maxCoefficients = 5;

    std::array<float, maxCoefficients> num {};
    std::array<float, maxCoefficients> den {};
    int32_t numCount = 0;
    int32_t denCount = 0;
    std::array<PultecElement*, 3> parents {};
    std::array<PultecElement*, 3> children {};
    PultecElementType type = PultecElementType::resistor;
};

/** The passive section as a network of 31 elements: 16 components (0 to 15) and the compounds
    built from them (16 to 30). The output is the divider Z30 / (Z29 + Z30), element 29 being the
    upper arm and element 30 the lower arm.

    The elements point at each other, so a model is neither copied nor moved; build it in place with
    initializePultec. Plain data, used on the message thread by its one owner.
*/
struct PultecModel
{
    static constexpr int numElements = 31;
    static constexpr int upperArm = 29;
    static constexpr int lowerArm = 30;

    /** The passive network loses about 21.96 dB; this brings an idle section back to 0 dB. */
    static constexpr float makeUpGain = 12.531507f;

    PultecModel() = default;
    PultecModel (const PultecModel&) = delete;
    PultecModel& operator= (const PultecModel&) = delete;

    std::array<PultecElement, numElements> elements {};
};

/** Builds the whole network with its initial component values and computes every compound. */
void initializePultec (PultecModel& model);

/** Returns the model to its unbuilt state (no coefficients, no links). Evaluating it then
    gives 0 at every point; it must be rebuilt before use.
*/
void freePultec (PultecModel& model);

/** Makes e the series combination of a and b and computes it. */
void initializeSeries (PultecElement& e, PultecElement& a, PultecElement& b);

/** Makes e the parallel combination of a and b and computes it. */
void initializeParallel (PultecElement& e, PultecElement& a, PultecElement& b);

/** Recomputes a compound from its children, then everything above it. A component computes
    nothing itself; a compound lacking the children its type needs keeps its coefficients.
*/
void calculateElement (PultecElement& e);

/** Stores a component's value (ohms, farads or henries) and recomputes the compounds above it.
    A compound stores nothing; its parents are still recomputed.
*/
void setPultecVal (PultecElement& e, float value);

/** Multiplies each point of the grid's curve by the network's magnitude at that point's angular
    frequency, times the make-up gain. The curve stays linear. A point whose result would not be
    a finite number becomes 0. A grid of no points is left alone. Allocates nothing.
*/
void applyPultecToGraphData (const GraphData& grid, const PultecModel& model);
