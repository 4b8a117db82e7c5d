#pragma once

#include <juce_core/juce_core.h>

/** Defaults and persistence of the 51 non-automatable parameters (ids of ParamData::NotAutomatableParamEnum).
    Pure; any thread. */
namespace NonAutomatableParams
{
/** A fresh default value of an id (a void var outside 0..50). */
juce::var makeDefault (int id);

/** Whether the id's value is written with the saved state and applied again when it is read back (19 ids). */
bool isRestoredWithState (int id) noexcept;
} // namespace NonAutomatableParams
