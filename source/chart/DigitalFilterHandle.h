#pragma once

#include "chart/SectionHandleBase.h"

/** The handle base of the high-pass, low-pass and parametric sections: gives the handle its round
    look (a disc in the section colour with a white inner glow, and a white and a black ring). The
    picture is rendered once per section at twice the handle's size and shared, through the image
    cache, by both channels and every editor.

    The section classes place the handle and turn the mouse into parameter changes.

    Message thread only.
*/
class DigitalFilterHandle : public SectionHandleBase
{
public:
    DigitalFilterHandle (ChartPanel* panel,
                         SolvaneParamsManager& manager,
                         TdMouseWheelWaitableEvent* panelWheelBracket,
                         ParamData::FilterHandleId section,
                         int channel,
                         juce::Colour colour);

    /** The round look at a size in pixels. */
    void setDefaultSize (float width, float height) override;

    /** The standard size, 10 x scale; the argument is not read. */
    void defaultResizeImpl (float) override;

    /** The picture's cache key of a section, either channel; -1 for one without a picture. */
    static long long imageKeyFor (ParamData::FilterHandleId section) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalFilterHandle)
};
