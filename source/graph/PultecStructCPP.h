#pragma once

#include "graph/PultecModel.h"

#include <juce_core/juce_core.h>

/** The passive section's knob front end: turns control values into component values of its own
    circuit model.

    Gain, cut and bandwidth controls run from 0 to 10 and are held as x = 10 times the value;
    values outside 0..10 (a drag may overshoot) are taken as the nearest end, since the pots would
    otherwise get negative resistances. Frequencies are in hertz and taken as they come, except that
    the high-cut frequency is held to its switch range for the capacitor.

    Each setter stores its field and sets the affected components; the compounds above them are up
    to date when it returns. Built with the network at rest (every control at 0); owners apply their
    parameters' values through the setters before evaluating the model. Message thread only, one
    owner per instance.
*/
struct PultecStructCPP
{
    PultecStructCPP();

    void setLoBoostGain (const float& value);
    void setLoCutGain (const float& value);
    void setLoFreq (const float& hertz);
    void setHiBoostGain (const float& value);
    void setHiBoostBandwidth (const float& value);
    void setHiBoostFreq (const float& hertz);
    void setHiCutGain (const float& value);
    void setHiCutFreq (const float& hertz);

    float loFreq = 20.0f;
    float loBoost = 0.0f;
    float loCut = 0.0f;
    float hiBoostFreq = 3000.0f;
    float hiBoost = 0.0f;
    float hiBoostBandwidth = 0.0f;
    float hiCutFreq = 5000.0f;
    float hiCut = 0.0f;
    PultecModel model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PultecStructCPP)
};

/** The audio taper of the section's potentiometers, x from 0 to 100: linear up to 79, then a
    fitted curve rising to about 256 at 100.
*/
float pultecPotTaper (float x);
