#pragma once

#include "params/SolvaneParamsManager.h"

#include <utility>

namespace solvanor::test
{
/** Every section of the left channel switched in at its own setting: the high-pass at 40 Hz
    (12 dB per octave, resonant), the low-pass at 15 kHz, EQ1 a +5 dB bell at 80 Hz, EQ2 -6 dB at
    400 Hz, EQ3 +4 dB at 2 kHz, EQ4 a +3 dB high shelf at 12 kHz, and the passive section with the
    low boost 5 and low cut 3 at 60 Hz, the high boost 6 at 5 kHz and the high cut 5 at 10 kHz.
    The pictures and the chart benchmarks share it so they show the same chart. Message thread.
*/
inline void shapeEveryLeftSection (SolvaneParamsManager& m)
{
    const std::pair<int, float> values[] {
        { 1, 1.0f }, { 5, 0.0f }, { 7, 40.0f }, { 65, 0.0f }, { 67, 1.0f }, { 9, 60.0f },
        { 11, 0.0f }, { 13, 15000.0f },
        { 15, 0.0f }, { 72, 0.0f }, { 17, 80.0f }, { 19, 5.0f }, { 21, 1.5f },
        { 23, 0.0f }, { 25, 400.0f }, { 27, -6.0f }, { 29, 0.8f },
        { 31, 0.0f }, { 33, 2000.0f }, { 35, 4.0f }, { 37, 2.0f },
        { 39, 0.0f }, { 83, 1.0f }, { 41, 12000.0f }, { 43, 3.0f },
        { 47, 0.0f }, { 49, 5.0f }, { 51, 3.0f }, { 53, 60.0f }, { 55, 6.0f }, { 57, 4.0f }, { 59, 5000.0f },
        { 61, 5.0f }, { 63, 10000.0f },
    };
    for (auto [id, v] : values)
        m.setParamValue (nullptr, id, v);
}
} // namespace solvanor::test
