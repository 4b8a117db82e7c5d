/*
 * Implements the four passive-section handles of both channels from one table indexed by Kind,
 * which gives each kind its ids, level limits, picture and audition. A drag reads the parameters
 * and opens the frequency and gain gestures. Each move then becomes a frequency and a knob
 * position that are published; the end snaps them and publishes again. The setters take the values
 * the curve node hands back, held off while a drag or a wheel on the handle owns them.
 * setDefaultSize builds the diamond and its image, and updateHandlePosition keeps the value box
 * inside the chart.
 */
#include "chart/PassiveSectionHandle.h"

#include "chart/HandleSteps.h"
#include "lookandfeel/ImageCacheKeys.h"

using namespace HandleSteps;

namespace
{
using Kind = PassiveSectionHandle::Kind;

struct KindData
{
    // -1 marks a kind with no curvature parameter; only the high boost has one.
    int frequencyId, gainId, curvatureId; // left channel; the right one is one more
    // The dB levels a drag's vertical position is kept between.
    double lowestLevel, highestLevel;
    long long imageKey;
    ParamData::AuditionFilterId audition;
};

const KindData& dataOf (Kind k)
{
    // Rows follow Kind's order, so the enum and this table must change together; the low boost and
    // low cut share pulLoFrequencyL.
    static const KindData table[] {
        { ParamIds::pulLoFrequencyL, ParamIds::pulLoBoostL, -1, 0.0, 15.0, ImageCacheKeys::lowBoostHandle,
          ParamData::loBoostAudition },
        { ParamIds::pulLoFrequencyL, ParamIds::pulLoCutL, -1, -20.0, 0.0, ImageCacheKeys::lowCutHandle,
          ParamData::loCutAudition },
        { ParamIds::pulHiBoostFrequencyL, ParamIds::pulHiBoostL, ParamIds::pulHiBoostBandwidthL, 0.0, 20.0,
          ImageCacheKeys::highBoostHandle, ParamData::hiBoostAudition },
        { ParamIds::pulHiCutFrequencyL, ParamIds::pulHiCutL, -1, -15.0, 0.0, ImageCacheKeys::highCutHandle,
          ParamData::hiCutAudition },
    };
    return table[(int) k];
}

/** The diamond 0.8 w wide and h high, its vertices pulled in by `inset`. */
juce::Path diamond (float w, float h, float inset)
{
    // Example: w 14, h 14, inset 0 gives vertices (1.4, 7), (7, 0), (12.6, 7) and (7, 14).
    juce::Path p;
    p.startNewSubPath (0.1f * w + inset, h * 0.5f);
    p.lineTo (w * 0.5f, inset);
    p.lineTo (0.9f * w - inset, h * 0.5f);
    p.lineTo (w * 0.5f, h - inset);
    p.closeSubPath();
    return p;
}

juce::Path ringOf (float w, float h, float inset, float thickness)
{
    juce::Path ring;
    // The stroke is centred on the diamond, so the inset decides where the ring sits; non-zero
    // winding keeps overlapping parts of the stroked outline filled.
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (ring, diamond (w, h, inset));
    ring.setUsingNonZeroWinding (true);
    return ring;
}
} // namespace

ParamData::FilterHandleId PassiveSectionHandle::sectionOf (Kind k, int channel) noexcept
{
    static constexpr ParamData::FilterHandleId left[] { ParamData::loBoostL, ParamData::loCutL, ParamData::hiBoostL, ParamData::hiCutL };
    static constexpr ParamData::FilterHandleId right[] { ParamData::loBoostR, ParamData::loCutR, ParamData::hiBoostR, ParamData::hiCutR };
    // Any channel other than 0 takes the right-hand sections.
    return channel == 0 ? left[(int) k] : right[(int) k];
}

PassiveSectionHandle::PassiveSectionHandle (ChartPanel* panel,
                                            SolvaneParamsManager& m,
                                            TdMouseWheelWaitableEvent* bracket,
                                            Kind k,
                                            int ch,
                                            juce::Colour c,
                                            juce::Point<float>& a)
    : PultecHandle (panel, m, bracket, sectionOf (k, ch), ch, c),
      kind (k),
      anchor (a),
      frequencyRange (rangeOf (sided (dataOf (k).frequencyId, ch))),
      gainRange (rangeOf (sided (dataOf (k).gainId, ch))),
      curvatureRange (rangeOf (sided (dataOf (k).curvatureId, ch)))
{
    // -1 is no real frequency, so the first value setHandleFreq is handed passes the differs
    // check.
    lastFrequency = -1.0f;
    // The kind is already set in the initialiser list, which setDefaultSize reads for the low
    // cut's size and the picture key.
    PassiveSectionHandle::setDefaultSize (14.0f * scale, 14.0f * scale);

    const auto& d = dataOf (k);
    frequencyId = sided (d.frequencyId, ch);
    gainId = sided (d.gainId, ch);
    curvatureId = sided (d.curvatureId, ch);
    sectionBypassId = sided (ParamIds::pulBypassL, ch);

    // The limits are dB levels, not knob positions; e.g. a low cut drag stays between -20 and 0
    // dB.
    gainLimits = { d.lowestLevel, d.highestLevel };
    freqLimits = limitsOf (frequencyRange);

    // The hover search looks this far off the pointer: the low boost sits on top of its curve's
    // shelf and the low cut under it, where they would otherwise cover each other.
    if (k == Kind::lowBoost)
        hitOffset = { 0.0f, 5.0f };
    else if (k == Kind::lowCut)
        hitOffset = { 0.0f, -5.0f };

    // Only the high boost gets a wheel of its own, which steps its bandwidth.
    if (k == Kind::highBoost)
        giveHandleWheelBracket (*this);
}

PassiveSectionHandle::~PassiveSectionHandle()
{
    updateListeners (false);
}

void PassiveSectionHandle::updateListeners (bool attach)
{
    listenToMouseNotifications (*this, attach);
}

void PassiveSectionHandle::setHandleFreq (float const& hertz)
{
    // lastFrequency follows every handed-in value, even during a drag, while frequency follows
    // only when no drag holds it.
    if (differs (hertz, lastFrequency))
    {
        lastFrequency = hertz;

        if (! dragInProgress)
        {
            frequency = hertz;
            updateHandlePosition();
        }
    }
}

void PassiveSectionHandle::setHandleCurv (float const& bandwidth)
{
    // Only the high boost has a bandwidth; while wheelOnHandle is set, handed-back values are not
    // taken.
    if (kind == Kind::highBoost && differs (bandwidth, curvature) && ! wheelOnHandle)
    {
        curvature = bandwidth;
        updateHandlePosition();
    }
}

void PassiveSectionHandle::recallPositionForAllParams (float const& hertz, float const& knob, float const& bandwidth)
{
    // Recall skips the drag and difference checks and resets lastFrequency, so later calls compare
    // against the recalled value.
    frequency = lastFrequency = hertz;
    gain = knob;
    if (kind == Kind::highBoost)
        curvature = bandwidth;
    updateHandlePosition();
}

float PassiveSectionHandle::knobForLevel (float g) const
{
    switch (kind)
    {
        // The high boost's inversion also depends on the bandwidth, so curvature must be current
        // before a drag move.
        case Kind::lowBoost: return HandleDragMaths::lowBoostKnob (g);
        case Kind::lowCut: return HandleDragMaths::lowCutKnob (g);
        case Kind::highBoost: return HandleDragMaths::highBoostKnob (g, curvature);
        case Kind::highCut: default: return HandleDragMaths::highCutKnob (g);
    }
}

void PassiveSectionHandle::publishDragRecord()
{
    // Example: high boost at 10 kHz, knob 5, bandwidth 3 gives [hiBoostL, 10000.0, 5.0, 3.0]; the
    // other kinds stop after the knob.
    juce::Array<juce::var> record { (int) section, (double) frequency, (double) gain };
    if (kind == Kind::highBoost)
        record.add ((double) curvature);
    manager.setNonAutomatableParamValue (this, ParamData::handleXyqDrag, record);
}

void PassiveSectionHandle::performDragStart (juce::MouseEvent const& e)
{
    if (pressOnField (*this, e))
        return;

    frequency = manager.getParamValue (frequencyId);
    gain = manager.getParamValue (gainId);
    if (kind == Kind::highBoost)
        curvature = manager.getParamValue (curvatureId);

    const auto openGestures = [this]
    {
        manager.beginParamGesture (nullptr, frequencyId);
        manager.beginParamGesture (nullptr, gainId);
        gesturesOpen = true;
    };

    // The high kinds open the gestures before the first publish and the low kinds after it.
    if (kind == Kind::highBoost || kind == Kind::highCut)
    {
        openGestures();
        publishDragRecord();
    }
    else
    {
        publishDragRecord();
        openGestures();
    }

    updateHandlePosition();
    startHoldTimerIfAuditing (*this);
    // Set last, so until the start is done the handle still follows handed-back values.
    dragInProgress = true;
}

void PassiveSectionHandle::performDragging (juce::Point<float> const& position, juce::MouseEvent const& e)
{
    if (dragOnField (*this, e))
        return;

    frequency = draggedFrequency (*this, position.x);

    // The level is read on the chart's gain scale and then kept to this kind's limits; e.g. a low
    // cut pointer at -25 dB becomes -20 dB before the inversion.
    const auto g = HandleDragMaths::levelForY (position.y, chartHeight, chartGainRange.getStart(), chartGainRange.getEnd());
    gain = knobForLevel ((float) limited (g, gainLimits));

    publishDragRecord();
    updateHandlePosition();
}

void PassiveSectionHandle::onDragEndCallback()
{
    componentUnderMouse = nullptr;

    // Only the end snaps; during the drag the knob and frequency travel between table steps.
    frequency = (float) frequencyRange.snapToLegalValue (frequency);
    gain = (float) gainRange.snapToLegalValue (gain);
    if (kind == Kind::highBoost)
        curvature = (float) curvatureRange.snapToLegalValue (curvature);
    publishDragRecord();
    finishDrag (*this, true);
}

void PassiveSectionHandle::timerCallback()
{
    stopHoldTimer();
    startFilterAudition (dataOf (kind).audition);
}

void PassiveSectionHandle::wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel)
{
    // Other kinds, and any wheel while componentUnderMouse is set, get the base behaviour.
    if (kind != Kind::highBoost || componentUnderMouse != nullptr)
    {
        ChartHandle::wheelMoved (e, wheel);
        return;
    }

    float delta = 0.0f;
    if (! wheelDeltaOnHandle (*this, e, wheel, delta))
        return;

    // The step starts from the stored parameter, not from curvature, and each event is a full
    // begin, set and end gesture of its own.
    const auto current = manager.getParamValue (curvatureId);
    const auto snapped = (float) curvatureRange.snapToLegalValue (HandleDragMaths::rangeValueAfterWheel (curvatureRange, current, delta));
    manager.beginParamGesture (nullptr, curvatureId);
    manager.setParamValue (nullptr, curvatureId, snapped);
    manager.endParamGesture (nullptr, curvatureId);
    // Keeps the drawn bandwidth in step with the value just written.
    curvature = snapped;
}

void PassiveSectionHandle::setDefaultSize (float w, float h)
{
    if (kind == Kind::lowCut)
    {
        // The low cut is drawn at 72.5 percent; e.g. 14 by 14 becomes 10.15 by 10.15.
        w *= 0.725f;
        h *= 0.725f;
    }

    bounds.setSize (w, h);
    // Half the height is added so the gap is measured from the handle's edge rather than its
    // centre.
    valueBoxGap = 5.0f * scale + h * 0.5f;

    // The outer ring is r1 thick at the edge; the inner ring, r2 thick, sits just inside it.
    const auto r1 = 1.2f * scale, r2 = 0.48f * scale;
    backgroundPath = diamond (w, h, 0.0f);
    outerRingPath = ringOf (w, h, r1 * 0.5f, r1);
    innerRingPath = ringOf (w, h, r1 + r2 * 0.5f, r2);

    // One picture per kind, whichever handle of it renders first.
    handleImage = cachedHandleImage (*this, dataOf (kind).imageKey, w, h);
}

void PassiveSectionHandle::updateHandlePosition()
{
    centreOn (*this, anchor);

    auto* box = getValueBox();
    if (box == nullptr)
        return;

    const auto bh = box->getHeight();
    const auto e = kind == Kind::lowCut ? 10 : 0; // the low cut keeps further in at the right and bottom

    const auto above = (int) std::nearbyint (anchor.y - valueBoxGap - (float) bh);
    const auto below = (int) std::nearbyint (anchor.y + valueBoxGap);
    // The boost kinds prefer the box above and drop below only when above would cross the chart
    // top; the cuts prefer below unless it passes the bottom. E.g. anchor.y 30, gap 12, bh 20,
    // origin 0: above is -2, so below, 42, is used. y is then kept inside the chart.
    const auto y = (kind == Kind::lowBoost || kind == Kind::highBoost) ? (above > chartOrigin.y ? above : below)
                                                                         : (below < chartOrigin.y + innerHeight - bh ? below : above);
    box->setTopLeftPosition (valueBoxX (*this, anchor.x, box->getWidth(), e), limited (y, chartOrigin.y, chartOrigin.y + innerHeight - bh - e));
}
