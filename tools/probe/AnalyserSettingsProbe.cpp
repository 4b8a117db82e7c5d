#include "ProbeRegistry.h"

#include <analyser/SveFftSettingsComponent.h>

// The analyser settings window's content, laid out at "SCALE FACTOR" (render it at 720 x 200 times
// the scale, e.g. --scale 1.25 --size 900x250).
static const probe::Registration analyserSettings {
    "analyser-settings",
    [] (probe::Context& c) { return std::make_unique<SveFftSettingsComponent> (c.manager); }
};
