#include "ParamData.h"

namespace ParamData
{
int getBypassParamForFilter (int filterHandleId) noexcept
{
    switch (filterHandleId)
    {
        case hpfL: case hpfL | hpfR: return 5;
        case hpfR: return 6;
        case lpfL: case lpfL | lpfR: return 11;
        case lpfR: return 12;
        case eq1L: case eq1L | eq1R: return 15;
        case eq1R: return 16;
        case eq2L: case eq2L | eq2R: return 23;
        case eq2R: return 24;
        case eq3L: case eq3L | eq3R: return 31;
        case eq3R: return 32;
        case eq4L: case eq4L | eq4R: return 39;
        case eq4R: return 40;

        // the passive section has one bypass per channel for all four of its parts
        case loBoostL: case loCutL: case loBoostL | loCutL: case hiBoostL: case hiCutL:
        case loBoostL | loCutL | hiBoostL | hiCutL:
        case loBoostL | loBoostR: case loCutL | loCutR: case loBoostL | loCutL | loBoostR | loCutR:
        case hiBoostL | hiBoostR: case hiCutL | hiCutR:
        case loBoostL | loCutL | hiBoostL | hiCutL | loBoostR | loCutR | hiBoostR | hiCutR:
            return 47;

        case loBoostR: case loCutR: case loBoostR | loCutR: case hiBoostR: case hiCutR:
        case loBoostR | loCutR | hiBoostR | hiCutR:
            return 48;

        case noFilter: return numAutomatableParams;
        default: return -1;
    }
}
} // namespace ParamData
