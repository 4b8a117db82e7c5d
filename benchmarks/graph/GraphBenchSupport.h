#pragma once

// What the graph benchmarks share: the product's parameter model in a bare processor (the tests'
// one) and one setting with every section of the left channel switched in.

#include <params/ParamsTestSupport.h>

#include <utility>

namespace graph_bench
{
using ModelProcessor = solvanor::test::ParamsTestProcessor;

/** Every section of the left channel switched in: HPF (steep), LPF, EQ1 bell, EQ2, EQ3, EQ4 shelf
    and the passive section with its boosts and cuts.
*/
inline void switchEverythingIn (SolvaneParamsManager& m)
{
    const std::pair<int, float> values[] {
        { 1, 1.0f },      { 5, 0.0f },   { 7, 60.0f },    { 9, 30.0f },   { 65, 1.0f },    { 11, 0.0f },
        { 13, 20000.0f }, { 15, 0.0f },  { 17, 132.0f },  { 19, 4.0f },   { 21, 1.6f },    { 23, 0.0f },
        { 25, 537.0f },   { 27, -5.0f }, { 29, 0.8f },    { 31, 0.0f },   { 33, 2000.0f }, { 35, 3.0f },
        { 37, 2.0f },     { 39, 0.0f },  { 41, 7000.0f }, { 43, 4.0f },   { 45, 1.0f },    { 83, 1.0f },
        { 47, 0.0f },     { 49, 6.0f },  { 51, 3.0f },    { 53, 60.0f },  { 55, 8.5f },    { 57, 4.0f },
        { 59, 10000.0f }, { 61, 2.0f },  { 63, 10000.0f },
    };
    for (auto [id, v] : values)
        m.setParamValue (nullptr, id, v);
}
} // namespace graph_bench
