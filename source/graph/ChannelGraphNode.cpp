/*
 * Keeps one channel's parameter values, turns them into filter coefficients, and multiplies every
 * switched-in section over a column grid of angular frequencies to draw the channel's total
 * response as a line and a faint fill. Parameter callbacks are mapped to left-channel ids and
 * stored by storeParam. Each one either rebuilds the curve at once or only marks it pending while
 * listeners attach or a parameter burst is open. The grid depends on both the graph width and the
 * chart frequency range, so a change to either rebuilds it and re-reads every parameter. Hover
 * values reorder the section painting so the hovered section comes last, and they drive the fade
 * targets of the fill and line alphas.
 */
#include "graph/ChannelGraphNode.h"

#include "graph/ColumnStroke.h"
#include "graph/GraphFades.h"
#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/SolvaneParamsManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Left-channel ids of the parameters the node hears, in registration order.
constexpr std::array<int, 35> leftRegistrationIds {
    ParamIds::engageL, ParamIds::hpfBypassL, ParamIds::hpfFrequencyL, ParamIds::hpfResonanceL,
    ParamIds::hpfResonantEnableL, ParamIds::hpfSlopeL, ParamIds::lpfBypassL, ParamIds::lpfFrequencyL,
    ParamIds::eq1BypassL, ParamIds::eq1FrequencyL, ParamIds::eq1GainL, ParamIds::eq1BandwidthL, ParamIds::eq1ShelfEnableL,
    ParamIds::eq2BypassL, ParamIds::eq2FrequencyL, ParamIds::eq2GainL, ParamIds::eq2BandwidthL,
    ParamIds::eq3BypassL, ParamIds::eq3FrequencyL, ParamIds::eq3GainL, ParamIds::eq3BandwidthL,
    ParamIds::eq4BypassL, ParamIds::eq4FrequencyL, ParamIds::eq4GainL, ParamIds::eq4BandwidthL, ParamIds::eq4ShelfEnableL,
    ParamIds::pulBypassL, ParamIds::pulLoCutL, ParamIds::pulLoBoostL, ParamIds::pulLoFrequencyL, ParamIds::pulHiCutL,
    ParamIds::pulHiCutFrequencyL, ParamIds::pulHiBoostL, ParamIds::pulHiBoostBandwidthL, ParamIds::pulHiBoostFrequencyL
};

// These ids carry no channel offset: they are registered and removed exactly as listed, unlike the
// automatable ids.
constexpr std::array<int, 3> nonAutomatableIds { ParamData::selectedChannel, ParamData::mouseOverEditor,
                                                 ParamData::mouseOverFilter };

/** Stores a new value; false when it equals the old one (NaN never equals). */
template <typename T>
bool assign (T& field, T value, bool onlyWhenChanged)
{
    // recallOwnParams passes false, so every field is written and reported as changed even when it
    // already holds the value.
    if (onlyWhenChanged && field == value)
        return false;

    field = value;
    return true;
}

/** A passive gain, cut or bandwidth knob taken to 0..10. */
float knob (float value)
{
    // For example 12 becomes 10 and -1 becomes 0 before reaching the passive model; the stored raw
    // value stays unclamped.
    return std::clamp (value, 0.0f, 10.0f);
}

/** The left-channel id of an id of the given channel's registration table, or -1. */
int toLeftId (int id, int channel)
{
    const auto left = ParamIds::leftOf (id);
    const auto& ids = leftRegistrationIds;
    // An id is accepted only if mapping its left id back to this node's channel gives the same id
    // and that left id is in the table, so an id of the other channel yields -1.
    return ParamIds::onChannel (left, channel) == id && std::find (ids.begin(), ids.end(), left) != ids.end() ? left : -1;
}
} // namespace

const std::array<int, 35>& ChannelGraphNode::getLeftRegistrationIds() noexcept
{
    return leftRegistrationIds;
}

ChannelGraphNode::ChannelGraphNode (SolvaneParamsManager& m, int ch) : manager (m), channel (ch)
{
    const auto engageId = channel == 0 ? ParamData::engageLParamId : ParamData::engageRParamId;
    // Starts the line at the alpha setTargets would pick for the current engage state, and the
    // targets equal the current alphas, so the first recall starts no fade.
    lineAlpha = SectionBits::isOn (manager.getParamValue (engageId)) ? 1.0f : 0.7f;
    fillAlpha = 0.0f;
    fillTarget = fillAlpha;
    lineTarget = lineAlpha;
}

ChannelGraphNode::~ChannelGraphNode()
{
    // The section map holds non-owning pointers to children owned by the base node; both lookups
    // are emptied before the listeners are detached and the passive model freed.
    paintOrder.clear();
    sectionMap.clear();
    updateListeners (false);
    freePultec (pultec.model);
}

void ChannelGraphNode::addNode (std::unique_ptr<GraphNode> child)
{
    // The pointer is taken before the move, because child is empty afterwards; a child that is not
    // a section joins the tree but not the map.
    auto* section = dynamic_cast<SVE_GraphPartNode*> (child.get());
    GraphMainNode::addNode (std::move (child));

    if (section != nullptr)
    {
        // A section bit already present is overwritten in the map but still appended to the paint
        // order again.
        sectionMap[section->getSection()] = section;
        paintOrder.push_back (section->getSection());
    }
}

//==============================================================================
void ChannelGraphNode::rebuildGrid()
{
    // One value per pixel column; a negative width gives empty buffers.
    curve.assign ((size_t) std::max (width, 0), 0.0f);
    omega.assign ((size_t) std::max (width, 0), 0.0f);

    // Truncated toward zero, as the grid has always been; a range below 1 Hz or upside down gives
    // no grid (a flat curve) rather than logarithms of zero.
    const auto lo = (int32_t) chartFrequencyRange.getStart();
    const auto hi = (int32_t) chartFrequencyRange.getEnd();
    // The grid points into the storage of curve and omega, and this is the only place they are
    // resized, so the pointers stay valid between rebuilds.
    grid = { lo, hi, (int32_t) curve.size(), curve.data(), omega.data() };
    // For example 20.5 to 20000 Hz gives lo 20 and hi 20000 and a usable grid; 0.5 to 20000 gives
    // lo 0 and no usable grid.
    gridUsable = lo >= 1 && hi > lo && ! curve.empty();

    if (gridUsable)
        fillAngularFrequencies (grid);
}

void ChannelGraphNode::setGraphSize (int w, int h, bool recursive)
{
    GraphMainNode::setGraphSize (w, h, recursive);

    // About 3.2 path elements per column: a width of 800 reserves 2560.
    if (height > 0)
        mainFillPath.preallocateSpace (juce::roundToInt ((float) width * 3.2f));

    // The grid must match the new width before recallOwnParams, which ends by recalculating the
    // curve over those columns.
    rebuildGrid();
    recallOwnParams(); // the sections rebuilt themselves when they got the size
}

void ChannelGraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    GraphMainNode::setChartFrequencyRange_Impl (range, recursive);

    // Only after a size has built the grid; before the first setGraphSize the curve is empty and
    // the rebuild waits for the size.
    if (width > 0 && (int) curve.size() == width)
    {
        rebuildGrid();
        recallOwnParams();
    }
}

void ChannelGraphNode::refreshCurves (bool)
{
    // The recursive flag is ignored: recallAllParams always reaches the children too.
    recallAllParams();
}

//==============================================================================
void ChannelGraphNode::computeResponse()
{
    const auto n = (int) curve.size();
    // Every column starts at unity magnitude so each section multiplies into it; with the channel
    // disengaged or the grid unusable all ones remain, which become a flat 0 dB.
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (state.channelEngaged && gridUsable)
    {
        auto* v = curve.data();
        const auto* w = omega.data();

        if (state.hpOn)
            multiplyByHighPass (state.hp, state.steep, v, w, n);

        if (state.lpOn)
        {
            const auto c = state.lp;
            for (int i = 0; i < n; ++i)
                v[i] *= lowPassMagnitude (c, w[i]);
        }

        for (int band = 0; band < 4; ++band)
        {
            if (! state.eqOn[(size_t) band])
                continue;

            // Band 1 is a low shelf and band 4 a high shelf only while their shelf switch is on;
            // otherwise, and always for bands 2 and 3, the bell set is used.
            if (band == 0 && state.eq1Shelf)
            {
                const auto s = state.eq1LowShelf;
                for (int i = 0; i < n; ++i)
                    v[i] *= lowShelfMagnitude (s, w[i]);
            }
            else if (band == 3 && state.eq4Shelf)
            {
                const auto s = state.eq4HighShelf;
                for (int i = 0; i < n; ++i)
                    v[i] *= highShelfMagnitude (s, w[i]);
            }
            else
            {
                const auto s = state.bells[(size_t) band];
                for (int i = 0; i < n; ++i)
                    v[i] *= bellMagnitude (s, w[i]);
            }
        }

        if (state.passiveOn)
            applyPultecToGraphData (grid, pultec.model);
    }

    // Conversion comes last because magnitudes multiply while dB values would add.
    convertCurveToDecibels (curve.data(), n);
}

void ChannelGraphNode::buildPaths()
{
    // Built straight in pixels: the gain transform keeps x and maps each dB value to its y.
    const auto n = (int) curve.size();
    // resize grows storage only on the first size or a wider chart; later rebuilds reuse it.
    pixelY.resize ((size_t) n);
    gainsToY (curve.data(), pixelY.data(), n);

    // The fill starts and ends on the 0 dB line, so the closed path covers the area between the
    // curve and 0 dB.
    const auto zeroY = gainToY (0.0f);
    mainFillPath.clear();
    mainFillPath.startNewSubPath (0.0f, zeroY);
    for (int i = 0; i < n; ++i)
        mainFillPath.lineTo ((float) i, pixelY[(size_t) i]);
    mainFillPath.lineTo ((float) width, zeroY);
    mainFillPath.closeSubPath();

    // The line painted by paintFillPath is this stroked outline in fillPath, separate from the
    // fill shape above.
    strokeColumns (fillPath, pixelY.data(), n, lineScale * 1.5f, strokeScratch);
}

void ChannelGraphNode::recalculatePath()
{
    // Nothing can be drawn before the first size, or at width zero.
    if (curve.empty())
        return;

    computeResponse();
    buildPaths();

    if (parent != nullptr)
        parent->childGraphChanged (this);
}

//==============================================================================
bool ChannelGraphNode::storeParam (int leftId, float value, bool onlyWhenChanged)
{
    using namespace ParamIds;

    auto& s = state;
    // The on/off reading is used by the switch parameters; continuous values use value itself.
    const auto on = SectionBits::isOn (value);

    switch (leftId)
    {
        case engageL:
            if (! assign (s.channelEngaged, on, onlyWhenChanged))
                return false;
            // setNodeEngaged runs only on a real change here (or on every recall), and it moves
            // the fade targets.
            setNodeEngaged (s.channelEngaged);
            return true;

        // Bypass parameters are inverted: a bypass switched on turns its section off.
        case hpfBypassL: return assign (s.hpOn, ! on, onlyWhenChanged);
        case lpfBypassL: return assign (s.lpOn, ! on, onlyWhenChanged);
        case pulBypassL: return assign (s.passiveOn, ! on, onlyWhenChanged);
        case hpfSlopeL: return assign (s.steep, on, onlyWhenChanged);
        case eq1ShelfEnableL: return assign (s.eq1Shelf, on, onlyWhenChanged);
        case eq4ShelfEnableL: return assign (s.eq4Shelf, on, onlyWhenChanged);

        case hpfResonantEnableL:
            if (! assign (s.resonant, on, onlyWhenChanged))
                return false;
            s.hp = makeHighPassCoefficients (s.hpSpan, s.hpT, s.resonant);
            return true;

        case hpfFrequencyL:
        {
            // hpStep is stored even when neither derived value changes, so a later resonance
            // change uses the current step.
            const auto step = hpfStepForFrequency (value);
            s.hpStep = (float) step;
            const auto spanChanged = assign (s.hpSpan, hpfSpan (step), onlyWhenChanged);
            // Both assigns run before the test, so the span and the term are each kept current
            // even when only one changes.
            const auto tChanged = assign (s.hpT, s.resonanceTerm + hpfResonanceBoost (step), onlyWhenChanged);
            if (! spanChanged && ! tChanged)
                return false;
            s.hp = makeHighPassCoefficients (s.hpSpan, s.hpT, s.resonant);
            return true;
        }

        case hpfResonanceL:
            // Stored whatever happens next; a value of 30 gives a term of 70, to which the step's
            // boost is added.
            s.resonanceTerm = 100.0f - value;
            // Registration order puts the frequency before the resonance, so a full recall has set
            // hpStep by now.
            if (! assign (s.hpT, s.resonanceTerm + hpfResonanceBoost ((int) s.hpStep), onlyWhenChanged))
                return false;
            s.hp = makeHighPassCoefficients (s.hpSpan, s.hpT, s.resonant);
            return true;

        case lpfFrequencyL:
            // Two frequencies on the same step give the same position, so the coefficients are not
            // rebuilt.
            if (! assign (s.lpPosition, lpfPosition (lpfStepForFrequency (value)), onlyWhenChanged))
                return false;
            s.lp = makeLowPassCoefficients (s.lpPosition);
            return true;

        case pulLoBoostL:
            // Each passive field keeps its raw value for change detection; gains, cuts and
            // bandwidth reach the model clamped, frequencies unclamped.
            if (! assign (s.passive[0], value, onlyWhenChanged)) return false;
            pultec.setLoBoostGain (knob (value));
            return true;
        case pulLoCutL:
            if (! assign (s.passive[1], value, onlyWhenChanged)) return false;
            pultec.setLoCutGain (knob (value));
            return true;
        case pulLoFrequencyL:
            if (! assign (s.passive[2], value, onlyWhenChanged)) return false;
            pultec.setLoFreq (value);
            return true;
        case pulHiBoostL:
            if (! assign (s.passive[3], value, onlyWhenChanged)) return false;
            pultec.setHiBoostGain (knob (value));
            return true;
        case pulHiBoostBandwidthL:
            if (! assign (s.passive[4], value, onlyWhenChanged)) return false;
            pultec.setHiBoostBandwidth (knob (value));
            return true;
        case pulHiBoostFrequencyL:
            if (! assign (s.passive[5], value, onlyWhenChanged)) return false;
            pultec.setHiBoostFreq (value);
            return true;
        case pulHiCutL:
            if (! assign (s.passive[6], value, onlyWhenChanged)) return false;
            pultec.setHiCutGain (knob (value));
            return true;
        case pulHiCutFrequencyL:
            if (! assign (s.passive[7], value, onlyWhenChanged)) return false;
            pultec.setHiCutFreq (value);
            return true;

        default:
            break;
    }

    // The four bands: bypass, frequency, gain and bandwidth.
    for (int b = ParamData::eq1; b <= ParamData::eq4; ++b)
    {
        const auto band = (size_t) b;
        bool changed = false;

        if (leftId == eqBypass (b, 0))
            return assign (s.eqOn[band], ! on, onlyWhenChanged);
        if (leftId == eqFrequency (b, 0))
            changed = assign (s.eqFrequency[band], value, onlyWhenChanged);
        else if (leftId == eqGain (b, 0))
            changed = assign (s.eqGain[band], value, onlyWhenChanged);
        else if (leftId == eqBandwidth (b, 0))
            changed = assign (s.eqBandwidth[band], value, onlyWhenChanged);
        else
            continue;

        if (! changed)
            return false;

        // All of a band's sets are recomputed on any value change, so the shelf form is ready when
        // its switch flips.
        setParametricValues (s.bells[band], s.eqFrequency[band], s.eqGain[band], s.eqBandwidth[band]);
        if (band == 0)
            setLoShelfValues (s.eq1LowShelf, s.eqFrequency[band], s.eqGain[band]);
        if (band == 3)
            setHiShelfValues (s.eq4HighShelf, s.eqFrequency[band], s.eqGain[band]);
        return true;
    }

    // Ids outside the table change nothing.
    return false;
}

void ChannelGraphNode::paramValueChanged (int id, float value)
{
    const auto leftId = toLeftId (id, channel);
    if (leftId < 0 || ! storeParam (leftId, value, true))
        return;

    // During an attach or an open burst the rebuild is only noted, so many changes cost one
    // rebuild.
    if (attaching || burstDepth > 0)
        rebuildPending = true;
    else
        recalculatePath();
}

void ChannelGraphNode::beginParameterBurst()
{
    // Only the outermost begin clears the flag; during an attach the flag belongs to the attach
    // pass and is left alone.
    if (burstDepth++ == 0 && ! attaching)
        rebuildPending = false;
}

void ChannelGraphNode::endParameterBurst()
{
    // A rebuild happens only when a change arrived during the burst; exchange clears the flag at
    // the same time.
    if (burstDepth > 0 && --burstDepth == 0 && ! attaching && std::exchange (rebuildPending, false))
        recalculatePath();
}

void ChannelGraphNode::recallOwnParams()
{
    // Every value is written without the change test, so the state matches the manager whatever
    // was heard before.
    for (auto leftId : leftRegistrationIds)
        storeParam (leftId, manager.getParamValue (ParamIds::onChannel (leftId, channel)), false);

    setNodeEngaged (state.channelEngaged);

    // Every derived set from the stored values, whatever was heard before.
    auto& s = state;
    s.hp = makeHighPassCoefficients (s.hpSpan, s.hpT, s.resonant);
    s.lp = makeLowPassCoefficients (s.lpPosition);
    for (size_t band = 0; band < 4; ++band)
        setParametricValues (s.bells[band], s.eqFrequency[band], s.eqGain[band], s.eqBandwidth[band]);
    setLoShelfValues (s.eq1LowShelf, s.eqFrequency[0], s.eqGain[0]);
    setHiShelfValues (s.eq4HighShelf, s.eqFrequency[3], s.eqGain[3]);

    recalculatePath();
}

void ChannelGraphNode::recallAllParams()
{
    // Children first, so the sections hold their own values before this node recalculates.
    for (auto* child : children)
        child->recallAllParams();

    recallOwnParams();
}

//==============================================================================
void ChannelGraphNode::updateListenersImplementation (bool attach)
{
    const auto selected = manager.getNonAutomatableParamValue (ParamData::selectedChannel);
    // An unreadable selection becomes -1 before ShownChannel decides which channel is shown.
    const auto shown = ShownChannel::of (manager, SectionBits::toInt (selected, -1)) == channel;

    // An attach request on a hidden channel falls through to the removal branch, so only the shown
    // channel listens.
    if (attach && shown)
    {
        attaching = true;
        rebuildPending = false;

        // Registration calls back immediately; those callbacks only set rebuildPending, and one
        // rebuild follows below.
        for (auto leftId : leftRegistrationIds)
            manager.addParamListener (this, ParamIds::onChannel (leftId, channel), TdParamsManager::callBackNow);

        for (auto id : nonAutomatableIds)
            manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);

        attaching = false;
        if (std::exchange (rebuildPending, false))
            recalculatePath();
        return;
    }

    for (auto leftId : leftRegistrationIds)
    {
        manager.removeParamListener (this, leftId);
        // Both channels' ids are removed whatever this node's channel is, so the same code
        // detaches either node.
        manager.removeParamListener (this, ParamIds::onChannel (leftId, 1));
    }

    for (auto id : nonAutomatableIds)
        manager.removeNonAutomatableParamListener (this, id);
}

void ChannelGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::selectedChannel:
            // This value gates the handling of "MOUSE OVER FILTER" below.
            selectedChannel = ShownChannel::of (manager, SectionBits::toInt (value, -1));
            break;

        case ParamData::mouseOverEditor:
            // The parent is told only when the hover state actually flips.
            if ((bool) value != editorHovered)
            {
                editorHovered = (bool) value;
                if (parent != nullptr)
                    parent->childGraphChanged (this);
            }
            break;

        case ParamData::mouseOverFilter:
        {
            if (selectedChannel != channel)
                break;

            const auto v = SectionBits::normalise (SectionBits::toInt (value, SectionBits::none));
            // The value is masked to this channel's section bits, so a hover on the other
            // channel's section gives 0.
            const auto m = v & (channel == 0 ? SectionBits::leftChannelBits : SectionBits::rightChannelBits);

            // Every section except the hovered one, in map key order, then the hovered one last so
            // it paints on top.
            paintOrder.clear();
            for (const auto& entry : sectionMap)
                if (entry.first != m)
                    paintOrder.push_back (entry.first);
            if (m != 0 && sectionMap.count (m) != 0)
                paintOrder.push_back (m);

            // Highlighted only while no section is hovered, which is when the fill fades in.
            setNodeHighlighted (v == SectionBits::none);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void ChannelGraphNode::paintGraph (juce::Graphics& g)
{
    for (auto bit : paintOrder)
        if (auto it = sectionMap.find (bit); it != sectionMap.end())
            it->second->paintGraph (g);

    if (fillAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (Sve_GUI::chartMainNodeColour, fillAlpha));
        mainFillCache.fill (g, mainFillPath, getGraphArea());
    }

    if (lineAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (Sve_GUI::chartMainNodeColour, lineAlpha));
        paintFillPath (g);
    }

    // Handles follow every curve, so no curve covers a handle.
    for (auto bit : paintOrder)
        if (auto it = sectionMap.find (bit); it != sectionMap.end())
            it->second->paintHandle (g);
}

void ChannelGraphNode::setTargets()
{
    // Highlighted and engaged gives a fill of 0.1, disengaged 0.05, and unhighlighted 0; the line
    // is 1 engaged or 0.7.
    const auto newFill = highlighted ? (engaged ? 0.1f : 0.05f) : 0.0f;
    const auto newLine = engaged ? 1.0f : 0.7f;

    // A repeated call with unchanged targets leaves a running fade alone.
    if (newFill == fillTarget && newLine == lineTarget)
        return;

    // Rates are per millisecond from the current alpha, so a fade interrupted midway still reaches
    // the new target in one duration: 0.05 to 0.1 moves 0.05 per durationMs.
    fillRate = (newFill - fillAlpha) / GraphFades::durationMs;
    lineRate = (newLine - lineAlpha) / GraphFades::durationMs;
    fillTarget = newFill;
    lineTarget = newLine;

    if (parent != nullptr)
        parent->childGraphChanged (this);
}

void ChannelGraphNode::setNodeHighlighted (bool h)
{
    GraphMainNode::setNodeHighlighted (h);
    setTargets();
}

void ChannelGraphNode::setNodeEngaged (bool e)
{
    GraphMainNode::setNodeEngaged (e);
    setTargets();
}

void ChannelGraphNode::performAnimation (double elapsedMs)
{
    GraphMainNode::performAnimation (elapsedMs);
    const auto ms = (float) elapsedMs;
    GraphFades::step (fillAlpha, fillRate, fillTarget, ms);
    GraphFades::step (lineAlpha, lineRate, lineTarget, ms);
}

void ChannelGraphNode::onAnimationEnd()
{
    GraphMainNode::onAnimationEnd();
    // Snaps to the clamped targets and stops the rates, so rounding in the steps leaves no
    // residue.
    fillAlpha = juce::jlimit (0.0f, 1.0f, fillTarget);
    lineAlpha = juce::jlimit (0.0f, 1.0f, lineTarget);
    fillRate = lineRate = 0.0f;
}
