/*
 * Draws one channel's audition overlay on the EQ graph. When an audition value from 1 to 12
 * arrives for this channel, it places one or two vertical edges at filter frequencies, shades the
 * area outside them, and fades the fill and line in or out over 250 ms on display frames.
 * Listeners come in layers: the selected channel and the EQ mode are always heard; while this
 * channel is the shown one, the auditing option and its high-pass slope are heard too; and only
 * while auditing is on are the audition values and drag records heard. placeFromParams or
 * takeDragRecord set the edges, and recalculatePath turns them into paths.
 */
#include "graph/AuditionGraphNode.h"

#include "graph/GraphFades.h"
#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"
#include "params/SolvaneParamsManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Stored before a recall so the change check in nonAutomatableParamValueChanged does not drop the
// current audition value as unchanged.
constexpr int unknownAudition = ParamData::lpfAudition + 1;
constexpr float fadeMs = 250.0f;
} // namespace

AuditionGraphNode::AuditionGraphNode (SolvaneParamsManager& m, int ch, FrameClock& c)
    : GraphColouredNode (auditionFilterColour), manager (m), channel (ch), clock (c)
{
    // The overlay takes no clicks and stays hidden until a fade starts.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    manager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::callBackNow);
    manager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::registerOnly);
}

AuditionGraphNode::~AuditionGraphNode()
{
    manager.removeParamListener (this, ParamData::eqModeParamId);
    manager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
    // All listeners are removed first, then the frame attachment is released, so no callback
    // reaches a node that is being destroyed.
    updateListenersImplementation (false);
    frames.reset();
}

float AuditionGraphNode::bellHalfWidth (float w, float bandwidth) noexcept
{
    // q is clamped to [0.1, 10], and a non-finite bandwidth counts as 1. At w = 800: q = 1 gives
    // 113.75 px, q = 10 gives 17.5 px and q = 0.1 gives 210 px, so a larger q narrows the bell.
    auto q = std::isfinite (bandwidth) ? std::min (bandwidth, 10.0f) : 1.0f;
    q = std::max (q, 0.1f);
    return w * 0.125f * ((1.0f - 0.5f * std::log10 (10.0f * q)) * 1.925f + 0.175f);
}

float AuditionGraphNode::edgePixel (float hertz) const noexcept
{
    return std::nearbyint (frequencyToX (hertz));
}

float AuditionGraphNode::readParam (int id) const noexcept
{
    // Ids outside the manager's range read as 0 rather than indexing past the parameters.
    return id >= 0 && id < manager.getNumParams() ? manager.getParamValue (id) : 0.0f;
}

float AuditionGraphNode::readSnapped (int id) const
{
    const auto v = readParam (id);
    // Non-finite values skip snapping and are returned as they are.
    return std::isfinite (v) ? (float) SolvaneParamsManager::getRangeForParam (id).snapToLegalValue (v) : v;
}

//==============================================================================
void AuditionGraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    GraphColouredNode::setChartFrequencyRange_Impl (range, recursive);
    // A new frequency range moves every edge; with no width yet there is nothing to lay out.
    if (width > 0)
        recalculatePath();
}

void AuditionGraphNode::setGraphSize (int w, int h, bool recursive)
{
    GraphNodeWithPath::setGraphSize (w, h, recursive);
    // A resize re-reads the audition, so the edges are placed again for the new size.
    recallAllParams();
}

void AuditionGraphNode::resized()
{
    setGraphSize (getWidth(), getHeight(), false);
}

void AuditionGraphNode::recalculatePath()
{
    fillPath.clear();
    linePath.clear();

    const auto w = (float) width, h = (float) height;

    if (lowEdgeOn)
    {
        // For an edge at 400 px with offset 113.75, xl = 286. The line then covers 285 to 287, and
        // the fill covers everything left of 286.
        const auto xl = std::trunc (edgePixel (lowFrequency) - edgeOffset);
        linePath.addRectangle (xl - 1.0f, 0.0f, 2.0f, h);
        fillPath.addRectangle (0.0f, 0.0f, xl, h);
    }

    if (highEdgeOn)
    {
        // The high edge mirrors the low one: the fill runs from xh to the right end.
        const auto xh = std::trunc (edgePixel (highFrequency) + edgeOffset);
        linePath.addRectangle (xh - 1.0f, 0.0f, 2.0f, h);
        fillPath.addRectangle (xh, 0.0f, w - xh, h);
    }
}

void AuditionGraphNode::recallAllParams()
{
    // A hidden channel's overlay stays as it is: it would show an audition whose end it never hears.
    if (selectedChannel != channel)
        return;

    if (SectionBits::isOn ((float) (double) manager.getNonAutomatableParamValue (ParamData::auditingOption)))
    {
        // Only while auditing is on. The current value is handled again as if new; a parameter
        // count that does not reach the id reads as -1, which places nothing.
        auditionId = unknownAudition;
        const auto id = channel == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight;
        const auto v = manager.getNumNonAutomatableParams() > id ? manager.getNonAutomatableParamValue (id) : juce::var (-1);
        nonAutomatableParamValueChanged (id, v);
    }
}

//==============================================================================
void AuditionGraphNode::placeFromParams (int audition, int ch)
{
    const auto w = (float) width;
    const auto read = [&] (int leftId) { return readParam (ParamIds::onChannel (leftId, ch)); };
    const auto readSnappedOf = [&] (int leftId) { return readSnapped (ParamIds::onChannel (leftId, ch)); };
    // Both edges and the offset are reset first, so each case sets only what it uses. read maps
    // the left-channel id onto channel ch.
    lowEdgeOn = highEdgeOn = false;
    edgeOffset = 0.0f;

    // A bell puts both edges at one frequency, spread apart by bellHalfWidth.
    auto bell = [&] (int frequencyLeftId, int bandwidthLeftId)
    {
        lowFrequency = highFrequency = read (frequencyLeftId);
        lowEdgeOn = highEdgeOn = true;
        edgeOffset = bellHalfWidth (w, read (bandwidthLeftId));
    };

    switch (audition)
    {
        case ParamData::hpfAudition: highFrequency = read (ParamIds::hpfFrequencyL); highEdgeOn = true; break;
        case ParamData::eq1ShelfAudition: highFrequency = read (ParamIds::eq1FrequencyL); highEdgeOn = true; break;
        case ParamData::eq1BellAudition: bell (ParamIds::eq1FrequencyL, ParamIds::eq1BandwidthL); break;
        case ParamData::eq2Audition: bell (ParamIds::eq2FrequencyL, ParamIds::eq2BandwidthL); break;
        case ParamData::eq3Audition: bell (ParamIds::eq3FrequencyL, ParamIds::eq3BandwidthL); break;
        case ParamData::eq4BellAudition: bell (ParamIds::eq4FrequencyL, ParamIds::eq4BandwidthL); break;
        case ParamData::eq4ShelfAudition: lowFrequency = read (ParamIds::eq4FrequencyL); lowEdgeOn = true; break;
        case ParamData::loBoostAudition:
        case ParamData::loCutAudition:
            highFrequency = readSnappedOf (ParamIds::pulLoFrequencyL);
            highEdgeOn = true;
            edgeOffset = w * 0.125f;
            break;
        case ParamData::hiBoostAudition:
        {
            lowFrequency = highFrequency = readSnappedOf (ParamIds::pulHiBoostFrequencyL);
            lowEdgeOn = highEdgeOn = true;
            const auto bw = read (ParamIds::pulHiBoostBandwidthL);
            // For example, bandwidth 5 at w = 800 gives (0.5 + 1) × 100 = 150 px; a non-finite
            // bandwidth counts as 0.
            edgeOffset = ((std::isfinite (bw) ? bw : 0.0f) / 10.0f + 1.0f) * w * 0.125f;
            break;
        }
        case ParamData::hiCutAudition:
            lowFrequency = readSnappedOf (ParamIds::pulHiCutFrequencyL);
            lowEdgeOn = true;
            edgeOffset = w * 0.125f;
            break;
        case ParamData::lpfAudition: lowFrequency = read (ParamIds::lpfFrequencyL); lowEdgeOn = true; break;
        default: break;
    }
}

void AuditionGraphNode::takeDragRecord (const juce::var& value)
{
    const auto audition = auditionId.load();
    const auto* record = value.getArray();
    // 0 means no audition, so drags are ignored. Element 0 is a section bit, element 1 the
    // frequency, and element 3, where present, the bandwidth.
    if (audition == 0 || record == nullptr || record->isEmpty())
        return;

    const auto bit = SectionBits::toInt ((*record)[0], 0);
    const auto size = record->size();
    auto element = [&] (int i) { return (float) (double) (*record)[i]; };
    auto isOneOf = [bit] (std::initializer_list<int> bits) { return std::find (bits.begin(), bits.end(), bit) != bits.end(); };
    const auto w = (float) width;


    // Each case accepts only its own bits and an exact record size; a mismatch returns and leaves
    // the overlay as it was. Unlike placeFromParams, each case sets both edge flags itself.
    switch (audition)
    {
        case ParamData::hpfAudition:
            if (! isOneOf ({ 0x1, 0x400 }) || size != 3) return;
            highFrequency = element (1); highEdgeOn = true; lowEdgeOn = false; edgeOffset = 0.0f;
            break;
        case ParamData::eq1ShelfAudition:
            if (! isOneOf ({ 0x4, 0x1000 }) || size != 4) return;
            highFrequency = element (1); highEdgeOn = true; lowEdgeOn = false; edgeOffset = 0.0f;
            break;
        case ParamData::eq1BellAudition:
        case ParamData::eq2Audition:
        case ParamData::eq3Audition:
        case ParamData::eq4BellAudition:
            if (! isOneOf ({ 0x4, 0x8, 0x10, 0x20, 0x1000, 0x2000, 0x4000, 0x8000 }) || size != 4) return;
            lowFrequency = highFrequency = element (1);
            lowEdgeOn = highEdgeOn = true;
            edgeOffset = bellHalfWidth (w, element (3));
            break;
        case ParamData::eq4ShelfAudition:
            if (! isOneOf ({ 0x20, 0x8000 }) || size != 4) return;
            lowFrequency = element (1); lowEdgeOn = true; highEdgeOn = false; edgeOffset = 0.0f;
            break;
        case ParamData::loBoostAudition:
        case ParamData::loCutAudition:
            if (! isOneOf ({ 0x40, 0x80, 0x10000, 0x20000 }) || size != 3) return;
            highFrequency = element (1); highEdgeOn = true; lowEdgeOn = false; edgeOffset = w * 0.125f;
            break;
        case ParamData::hiBoostAudition:
        {
            if (! isOneOf ({ 0x100, 0x40000 }) || size != 4) return;
            lowFrequency = highFrequency = element (1);
            lowEdgeOn = highEdgeOn = true;
            const auto bw = element (3);
            edgeOffset = ((std::isfinite (bw) ? bw : 0.0f) / 10.0f + 1.0f) * w * 0.125f;
            break;
        }
        case ParamData::hiCutAudition:
            if (! isOneOf ({ 0x200, 0x80000 }) || size != 3) return;
            lowFrequency = element (1); lowEdgeOn = true; highEdgeOn = false; edgeOffset = w * 0.125f;
            break;
        case ParamData::lpfAudition:
            if (! isOneOf ({ 0x2, 0x800 }) || size != 2) return;
            lowFrequency = element (1); lowEdgeOn = true; highEdgeOn = false; edgeOffset = 0.0f;
            break;
        // Unknown auditions, including the recall marker and -1, return without rebuilding the
        // path.
        default: return;
    }

    recalculatePath();
}

//==============================================================================
void AuditionGraphNode::paramValueChanged (int id, float)
{
    if (id == ParamData::eqModeParamId)
    {
        const auto selected = SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1);
        // A mode change can change which channel is shown; the node follows only when it differs.
        if (const auto shownChannel = ShownChannel::of (manager, selected); shownChannel != selectedChannel)
            followShownChannel (shownChannel);
        return;
    }

    // Besides the mode, only the high-pass slope is heard: during a high-pass audition it re-reads the frequency.
    if (auditionId.load() != ParamData::hpfAudition)
        return;

    // The frequency comes from the stored parameter, not from a drag record.
    highFrequency = readParam (ParamIds::onChannel (ParamIds::hpfFrequencyL, channel));
    highEdgeOn = true;
    lowEdgeOn = false;
    edgeOffset = 0.0f;
    recalculatePath();
}

void AuditionGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::selectedChannel:
            followShownChannel (ShownChannel::of (manager, SectionBits::toInt (value, -1)));
            return;

        case ParamData::filterAuditionLeft:
        case ParamData::filterAuditionRight:
        {
            const auto v = SectionBits::toInt (value, -1);
            // A repeated value is ignored, so duplicate notifications do not restart a fade.
            if (v == auditionId.load())
                return;
            auditionId = v;

            if (v == 0)
            {
                // The path is rebuilt with the last edges, so the fade-out still shows them.
                engaged = false;
                updateGraphAlphaColour();
                startAnimation();
                recalculatePath();
            }
            else if (v >= 1 && v <= 12)
            {
                placeFromParams (v, id == ParamData::filterAuditionLeft ? 0 : 1);
                engaged = true;
                updateGraphAlphaColour();
                recalculatePath();
                startAnimation();
            }
            return;
        }

        case ParamData::handleXyqDrag:
            takeDragRecord (value);
            return;

        case ParamData::auditingOption:
            if ((bool) value)
            {
                manager.addNonAutomatableParamListener (this, ParamData::filterAuditionLeft, TdParamsManager::callBackNow);
                manager.addNonAutomatableParamListener (this, ParamData::filterAuditionRight, TdParamsManager::callBackNow);
                manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
                return;
            }

            // Switching auditing off fades out, stops hearing drags, sets any non-zero audition
            // value back to 0, and then drops those listeners.
            engaged = false;
            updateGraphAlphaColour();
            if (fillAlpha > 0.0f || lineAlpha > 0.0f || fillRate != 0.0f || lineRate != 0.0f)
                startAnimation(); // nothing to fade when nothing shows
            recalculatePath();
            manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
            for (auto auditionParam : { (int) ParamData::filterAuditionLeft, (int) ParamData::filterAuditionRight })
            {
                // As in recallAllParams, an id past the parameter count reads as -1.
                const auto current = manager.getNumNonAutomatableParams() > auditionParam
                                       ? SectionBits::toInt (manager.getNonAutomatableParamValue (auditionParam), -1)
                                       : -1;
                if (current != 0)
                    manager.setNonAutomatableParamValue (nullptr, auditionParam, juce::var (0));
                manager.removeNonAutomatableParamListener (this, auditionParam);
            }
            return;

        default:
            return;
    }
}

void AuditionGraphNode::followShownChannel (int shownChannel)
{
    selectedChannel = shownChannel;

    // When shown, the node attaches its listeners and the next fade makes it visible; otherwise it
    // hides at once, without a fade, and detaches.
    if (selectedChannel == channel)
    {
        updateListenersImplementation (true);
        return;
    }

    setVisible (false);
    updateListenersImplementation (false);
}

void AuditionGraphNode::updateListenersImplementation (bool attach)
{
    // Attaching adds only the auditing option and the slope; the audition and drag listeners
    // follow when auditing turns on. Detaching removes all of them, whichever were added.
    const auto slopeId = ParamIds::onChannel (ParamIds::hpfSlopeL, channel);

    if (attach)
    {
        manager.addNonAutomatableParamListener (this, ParamData::auditingOption, TdParamsManager::callBackNow);
        manager.addParamListener (this, slopeId, TdParamsManager::callBackNow);
        return;
    }

    manager.removeParamListener (this, slopeId);
    for (auto id : { (int) ParamData::auditingOption, (int) ParamData::filterAuditionLeft,
                     (int) ParamData::filterAuditionRight, (int) ParamData::handleXyqDrag })
        manager.removeNonAutomatableParamListener (this, id);
}

//==============================================================================
void AuditionGraphNode::updateGraphAlphaColour()
{
    // New targets are set only when engaged changes. The rates reach the target in 250 ms from
    // wherever the alpha stands, so fill moving from 0.3 to 0.65 gets 0.0014 per ms.
    if (engaged == shown)
        return;

    shown = engaged;
    fillTarget = shown ? 0.65f : 0.0f;
    lineTarget = shown ? 1.0f : 0.0f;
    fillRate = (fillTarget - fillAlpha) / fadeMs;
    lineRate = (lineTarget - lineAlpha) / fadeMs;
}

void AuditionGraphNode::performAnimation (double elapsedMs)
{
    GraphFades::step (fillAlpha, fillRate, fillTarget, (float) elapsedMs);
    GraphFades::step (lineAlpha, lineRate, lineTarget, (float) elapsedMs);
}

void AuditionGraphNode::onAnimationEnd()
{
    // Snapping to the clamped targets leaves no residue from the stepping, and a faded-out node
    // hides so it costs no painting.
    fillAlpha = juce::jlimit (0.0f, 1.0f, fillTarget);
    lineAlpha = juce::jlimit (0.0f, 1.0f, lineTarget);
    fillRate = lineRate = 0.0f;
    if (! shown)
        setVisible (false);
}

void AuditionGraphNode::startAnimation()
{
    // elapsed is reset, so a fade started mid-fade runs its full 250 ms.
    elapsed = 0.0;
    setVisible (true);

    if (frames == nullptr)
    {
        // lastFrameTime is set only when a new attachment is made, so the first frame's dt
        // excludes the idle time.
        lastFrameTime = clock.nowMs();
        frames = std::make_unique<DisplayFrameAttachment> (*this, [this] (double now) { onFrame (now); }, clock);
    }
}

void AuditionGraphNode::onFrame (double now)
{
    const auto dt = now - lastFrameTime;
    lastFrameTime = now;
    elapsed += dt;

    // Each frame's dt adds to elapsed; stepping continues until 250 ms, then onAnimationEnd sets
    // the final values.
    if (elapsed < fadeMs)
    {
        performAnimation (dt);
        repaint();
        return;
    }

    onAnimationEnd();
    repaint();

    // This runs inside the attachment's callback: it is released on the next turn of the loop
    // unless a new fade has taken it over by then.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<AuditionGraphNode> (this)]
                                     {
                                         // The SafePointer covers a node deleted before this runs,
                                         // and a reset elapsed means a new fade now owns the
                                         // attachment.
                                         if (safe != nullptr && safe->elapsed >= fadeMs)
                                             safe->frames.reset();
                                     });
}

//==============================================================================
void AuditionGraphNode::paintGraph (juce::Graphics& g)
{
    // Fill and line are painted separately, fill first, and each is skipped at zero alpha.
    if (fillAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (auditionFilterColour, fillAlpha));
        paintFillPath (g);
    }

    if (lineAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (auditionFilterColour, lineAlpha));
        paintLinePath (g);
    }
}

void AuditionGraphNode::paint (juce::Graphics& g)
{
    paintGraph (g);
}
