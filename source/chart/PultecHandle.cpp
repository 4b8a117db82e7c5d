/*
 * Resets a passive handle to its standard 14-by-14 size times scale.
 */
#include "chart/PultecHandle.h"

void PultecHandle::defaultResizeImpl (float)
{
    setDefaultSize (14.0f * scale, 14.0f * scale);
}
