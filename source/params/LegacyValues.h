#pragma once

/** The old normalised parameter values of the two older saved-state forms: their defaults and
    their translation into today's real units (the translation behind
    SolvaneParamsManager::translateOldPrmValueTo_v1_3_0_prmValue).

    In the old form a value runs from 0 to 1; for stepped controls value x 255 is the step
    number. Pure functions over the constant step tables: any thread. */
namespace LegacyValues
{
/** The old default at a position: entry p of the old defaults for p from 1 to 66, else 0. */
float defaultValue (int position) noexcept;

/** An old normalised value of an automatable id in today's units. Any float is safe: indexes
    into the step tables are clamped before they are formed, NaN included. */
float translate (int id, float oldValue) noexcept;
} // namespace LegacyValues
