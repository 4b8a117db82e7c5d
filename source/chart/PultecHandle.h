#pragma once

#include "chart/SectionHandleBase.h"

/** The handle base of the four passive sections; the passive section classes give it its look
    (setDefaultSize) and its mouse behaviour.

    Message thread only.
*/
class PultecHandle : public SectionHandleBase
{
public:
    using SectionHandleBase::SectionHandleBase;

    /** The standard size, 14 x scale; the argument is not read. */
    void defaultResizeImpl (float) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PultecHandle)
};
