/*
 * Gives the parametric and pass-filter handles their round shape. setDefaultSize sizes the handle,
 * sets the gap to its value box, rebuilds the disc and both ring paths, and fetches the section's
 * picture under the key that imageKeyFor picks. The constructor and defaultResizeImpl both apply
 * the fixed 10 x scale size, and defaultResizeImpl ignores its argument.
 */
#include "chart/DigitalFilterHandle.h"

#include "chart/HandleSteps.h"
#include "lookandfeel/ImageCacheKeys.h"

DigitalFilterHandle::DigitalFilterHandle (ChartPanel* panel,
                                          SolvaneParamsManager& m,
                                          TdMouseWheelWaitableEvent* bracket,
                                          ParamData::FilterHandleId s,
                                          int ch,
                                          juce::Colour c)
    : SectionHandleBase (panel, m, bracket, s, ch, c)
{
    // The call is qualified, so the constructor names this class's version explicitly.
    DigitalFilterHandle::setDefaultSize (10.0f * scale, 10.0f * scale);
}

void DigitalFilterHandle::defaultResizeImpl (float)
{
    setDefaultSize (10.0f * scale, 10.0f * scale);
}

long long DigitalFilterHandle::imageKeyFor (ParamData::FilterHandleId s) noexcept
{
    // The left and right sections map to one key, so both channels share a picture; eq2 to eq4
    // follow eq1's key at offsets 1 to 3.
    switch ((int) s)
    {
        case ParamData::hpfL: case ParamData::hpfR: return ImageCacheKeys::hpfHandle;
        case ParamData::eq1L: case ParamData::eq1R: return ImageCacheKeys::eq1Handle;
        case ParamData::eq2L: case ParamData::eq2R: return ImageCacheKeys::eq1Handle + 1;
        case ParamData::eq3L: case ParamData::eq3R: return ImageCacheKeys::eq1Handle + 2;
        case ParamData::eq4L: case ParamData::eq4R: return ImageCacheKeys::eq1Handle + 3;
        case ParamData::lpfL: case ParamData::lpfR: return ImageCacheKeys::lpfHandle;
        default: return -1;
    }
}

void DigitalFilterHandle::setDefaultSize (float w, float h)
{
    bounds.setSize (w, h);
    // The gap is 5 x scale plus half the height: if scale is 1.25, then h is 12.5 and the gap is
    // 6.25 + 6.25 = 12.5.
    valueBoxGap = 5.0f * scale + h * 0.5f;

    backgroundPath.clear();
    outerRingPath.clear();
    innerRingPath.clear();

    const auto r = 1.2f * scale;
    const auto t = 0.48f * scale;
    backgroundPath.addEllipse (0.0f, 0.0f, w, h);

    juce::Path outer;
    // The outer ring's centre line is inset by r/2 and stroked r wide, so the ring spans from the
    // disc's edge to r inside it. The inner ring is centred at r + t/2 with width t, so it lies
    // just within the outer ring.
    outer.addEllipse (r * 0.5f, r * 0.5f, w - r, h - r);
    juce::PathStrokeType (r, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outerRingPath, outer);

    juce::Path inner;
    inner.addEllipse (r + t * 0.5f, r + t * 0.5f, w - 2.0f * r - t, h - 2.0f * r - t);
    juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (innerRingPath, inner);

    // Non-zero winding fills the stroked outlines solid where their segments overlap.
    outerRingPath.setUsingNonZeroWinding (true);
    innerRingPath.setUsingNonZeroWinding (true);

    const auto key = imageKeyFor (section);
    // Sections without a picture keep their freshly built paths and leave handleImage as it was.
    if (key < 0)
        return;

    handleImage = HandleSteps::cachedHandleImage (*this, key, w, h);
}
