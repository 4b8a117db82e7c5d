#include "SveFftAnalyserView.h"

#include "TdFftProcessor.h"
#include "lookandfeel/FigmaShadow.h"
#include "lookandfeel/GuiColours.h"
#include "lookandfeel/SveLafHelpers.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
constexpr int lowestResolution = 6, highestResolution = 12;
constexpr float defaultZoomDb = -90.0f;
constexpr float smallestZoomRangeDb = 1.0f;
} // namespace

const std::vector<int>& SveFftAnalyserView::followedIds()
{
    static const std::vector<int> ids { ParamData::analyserOnOff, ParamData::analyserResolution, ParamData::analyserSpeed,
                                        ParamData::analyserFreeze, ParamData::analyserSlope, ParamData::analyserZoom,
                                        ParamData::analyserIoRouteId, ParamData::mouseOverChart,
                                        ParamData::chartCursorXyCoord };
    return ids;
}

SveFftAnalyserView::SveFftAnalyserView (TdFftProcessor& engine, SolvaneParamsManager& manager, FrameClock& clock)
    : chartBuilder (engine),
      paramsManager (manager),
      backgroundColour (GuiColours::backgroundColour),
      frameClock (clock)
{
    chartBuilder.setFallingDownType (TdFftFallDownType::exponential);
    chartBuilder.setChartType (TdFftChartType::line);
    chartBuilder.updateBounds();

    chartBuilder.minFrequency = ruler.minFrequency = 9.0f;
    chartBuilder.maxFrequency = ruler.maxFrequency = 50000.0f;
    ruler.textDirty.store (true);
    ruler.linesDirty.store (true);
    ruler.specialDirty.store (true);

    for (auto id : followedIds())
        paramsManager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);

    chartBuilder.processor.setThreadEnabled (true);
    updateVBlankAttachment (true);
}

SveFftAnalyserView::~SveFftAnalyserView()
{
    updateVBlankAttachment (false);

    for (auto id : followedIds())
        if (id < paramsManager.getNumNonAutomatableParams())
            paramsManager.removeNonAutomatableParamListener (this, id);
}

//==============================================================================
void SveFftAnalyserView::updateVBlankAttachment (bool attach)
{
    if (! attach)
    {
        vblankAttachment.reset();
    }
    else if (vblankAttachment == nullptr)
    {
        auto& engine = chartBuilder.processor;
        engine.clearFftStorage();
        engine.clearGuiStorage();

        for (auto& points : chartBuilder.binPoints)
            for (auto& p : points)
                p.y = chartBuilder.bottomY;

        for (auto& points : chartBuilder.columnPoints)
            for (auto& p : points)
                p.y = chartBuilder.bottomY;

        for (auto& path : chartBuilder.paths)
            path.clear();

        chartBuilder.redrawAll();

        vblankAttachment = std::make_unique<DisplayFrameAttachment> (*this, [this] (double) { onDisplayFrame(); },
                                                                     frameClock);
    }

    setOpaque (true);
}

void SveFftAnalyserView::onDisplayFrame()
{
    chartBuilder.processor.onDisplayFrame();
    const auto moved = takeMovedCurves();
    lastFrameRepainted = ! moved.isEmpty();

    for (const auto& area : moved)
        repaint (area);
}

namespace
{
// How far a segment's pixels can reach beyond its end points: half the widest line, a miter
// (at most three line widths) and a pixel of smoothing, with room to spare.
constexpr float segmentReach = 8.0f;

// The moved boxes merge into at most this many bands, one per slice of the view's width: every
// rectangle of a repaint costs each shape painted under it a look at its spans, and the curves a
// table of their own, so a few bands that repaint a little more are cheaper than many tight ones.
constexpr int numBands = 8;

/** Merges the boxes it is given into one band per slice of a width. */
class MovedBands
{
public:
    explicit MovedBands (juce::Rectangle<int> boundsToUse)
        : bounds (boundsToUse), sliceWidth (juce::jmax (1, (bounds.getWidth() + numBands - 1) / numBands)) {}

    void add (juce::Rectangle<float> box)
    {
        const auto pixels = box.getSmallestIntegerContainer().getIntersection (bounds);

        if (pixels.isEmpty())
            return;

        auto& band = bands[(size_t) juce::jlimit (0, numBands - 1, pixels.getCentreX() / sliceWidth)];
        band = band.isEmpty() ? pixels : band.getUnion (pixels);
    }

    juce::RectangleList<int> take() const
    {
        juce::RectangleList<int> list;

        for (const auto& band : bands)
            if (! band.isEmpty())
                list.addWithoutMerging (band);

        return list;
    }

private:
    juce::Rectangle<int> bounds;
    int sliceWidth;
    std::array<juce::Rectangle<int>, numBands> bands;
};

/** Adds to area the box of every segment of after that differs from the same segment of before,
    together with the old segment; false when the two paths are not made of the same elements. */
bool addMovedSegments (const juce::Path& before, const juce::Path& after, MovedBands& area)
{
    juce::Path::Iterator a (before), b (after);
    juce::Point<float> lastA, lastB, startA, startB;

    for (;;)
    {
        const auto moreA = a.next(), moreB = b.next();

        if (moreA != moreB || (moreA && a.elementType != b.elementType))
            return false;

        if (! moreA)
            return true;

        using Element = juce::Path::Iterator::PathElementType;
        juce::Point<float> pa[3], pb[3];
        int n = 0;

        switch (a.elementType)
        {
            case Element::startNewSubPath:
            case Element::lineTo:        pa[0] = { a.x1, a.y1 }; pb[0] = { b.x1, b.y1 }; n = 1; break;
            case Element::quadraticTo:   pa[0] = { a.x1, a.y1 }; pa[1] = { a.x2, a.y2 };
                                         pb[0] = { b.x1, b.y1 }; pb[1] = { b.x2, b.y2 }; n = 2; break;
            case Element::cubicTo:       pa[0] = { a.x1, a.y1 }; pa[1] = { a.x2, a.y2 }; pa[2] = { a.x3, a.y3 };
                                         pb[0] = { b.x1, b.y1 }; pb[1] = { b.x2, b.y2 }; pb[2] = { b.x3, b.y3 }; n = 3; break;
            case Element::closePath:     pa[0] = startA; pb[0] = startB; n = 1; break;
        }

        bool same = true;
        for (int i = 0; i < n; ++i)
            same = same && pa[i] == pb[i];

        if (! same)
        {
            // A segment runs from the last point; a new sub-path starts afresh. (Points are
            // gathered by hand: a rectangle of no width counts as empty to getUnion.)
            auto left = pa[0].x, right = pa[0].x, top = pa[0].y, bottom = pa[0].y;
            auto include = [&] (juce::Point<float> p)
            {
                left = juce::jmin (left, p.x);
                right = juce::jmax (right, p.x);
                top = juce::jmin (top, p.y);
                bottom = juce::jmax (bottom, p.y);
            };

            if (a.elementType != Element::startNewSubPath)
            {
                include (lastA);
                include (lastB);
            }

            for (int i = 0; i < n; ++i)
            {
                include (pa[i]);
                include (pb[i]);
            }

            const auto box = juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom);
            area.add (box.expanded (segmentReach));
        }

        if (a.elementType == Element::startNewSubPath)
        {
            startA = pa[0];
            startB = pb[0];
        }

        lastA = pa[n - 1];
        lastB = pb[n - 1];
    }
}
} // namespace

juce::RectangleList<int> SveFftAnalyserView::takeMovedCurves()
{
    static const juce::Path none;
    const auto& paths = chartBuilder.paths;
    const auto& enabled = chartBuilder.curveEnabled;
    MovedBands segments (getLocalBounds());
    bool whole = false;

    // What paint() shows of a curve.
    auto shownNow = [&] (size_t i) -> const juce::Path&
    {
        const auto shown = i < paths.size() && i < enabled.size() && enabled[i] && ! paths[i].isEmpty();
        return shown ? paths[i] : none;
    };

    // Output and input as one curve, before and now (a block that left as it came): the output
    // moved where the input did.
    const auto twins = shownPaths.size() >= 2 && shownPaths[1] == shownPaths[0] && shownNow (1) == shownNow (0);

    for (size_t i = 0; i < shownPaths.size(); ++i)
    {
        const auto& now = shownNow (i);

        if (now == shownPaths[i])
            continue;

        if (i == 1 && twins)
        {
            shownPaths[1] = shownPaths[0];
            continue;
        }

        // A curve that appears, goes or changes its make-up (layout, style) repaints the view.
        whole = whole || now.isEmpty() || shownPaths[i].isEmpty() || ! addMovedSegments (shownPaths[i], now, segments);
        shownPaths[i] = now;
    }

    if (whole)
        return juce::RectangleList<int> (getLocalBounds());

    return segments.take();
}

//==============================================================================
void SveFftAnalyserView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::mouseOverChart:
        {
            const auto readoutBefore = ruler.getCursorReadoutBounds();
            mouseOverChart = (bool) value;
            ruler.cursorVisible = mouseOverChart && cursorRangeX.contains (cursorX) && cursorRangeY.contains (cursorY);

            // The readout shows the last cursor position, which may have come while the mouse was away.
            if (ruler.cursorVisible)
            {
                ruler.cursorX = cursorX;
                ruler.cursorY = cursorY;
                updateReadout();
            }

            // The parent paints the readouts, over its other children and past this view's edges.
            if (auto* parent = getParentComponent())
                parent->repaint (readoutBefore.getUnion (ruler.getCursorReadoutBounds()));

            repaint();
            break;
        }

        case ParamData::analyserResolution: applyResolution (value); break;
        case ParamData::analyserSpeed:      chartBuilder.setSpeed ((float) (double) value); break;
        case ParamData::analyserSlope:      chartBuilder.setTilt ((float) (double) value); break;
        case ParamData::analyserZoom:       applyZoom (value); break;
        case ParamData::analyserFreeze:     chartBuilder.setFreeze ((bool) value); break;
        case ParamData::analyserOnOff:      switchAnalyser(); break;
        case ParamData::analyserIoRouteId:  applyRoute ((int) value); break;
        case ParamData::chartCursorXyCoord: applyCursor (value); break;
        default: break;
    }
}

void SveFftAnalyserView::applyResolution (const juce::var& value)
{
    // A damaged state may hold any number: only the settings window's resolutions reach the engine.
    const auto r = juce::jlimit (lowestResolution, highestResolution, (int) value);
    auto& engine = chartBuilder.processor;

    // The settings window writes back the resolution it shows when it opens: asking again for the size the
    // engine has would only rebuild and restart the spectrum.
    if (const auto size = 1 << (r + 3); size != engine.getFftSize())
        engine.setFftSize (size);

    const auto k = r < 11 ? 1 : (r == 11 ? 4 : 8);
    const auto current = SveLafHelpers::roundEven (std::log2 ((double) juce::jmax (1, engine.getOverlap())));

    if (k != current)
        engine.setOverlap (1 << k);
}

void SveFftAnalyserView::applyZoom (const juce::var& value)
{
    auto z = (float) (double) value;

    // A zoom at or above 0 dB would leave no range to divide by.
    if (! std::isfinite (z))
        z = defaultZoomDb;

    z = juce::jmin (z, -smallestZoomRangeDb);

    ruler.minDb = z;
    ruler.maxDb = 0.0f;
    ruler.textDirty.store (true);
    ruler.linesDirty.store (true);
    ruler.specialDirty.store (true);
    chartBuilder.setDbRange (z, juce::jmax (0.0f, z));
    updateLabels();
    updateReadout();

    // The labels change even while no curve moves.
    repaint();
}

void SveFftAnalyserView::applyRoute (int route)
{
    bool inputOn = true, outputOn = true;

    switch (route)
    {
        case 0: outputOn = false; break;
        case 1: inputOn = false; break;
        case 3: inputOn = outputOn = false; break;
        default: break;
    }

    auto& engine = chartBuilder.processor;
    const bool on[] { inputOn, outputOn };

    // The engine takes the route whether or not the builder has its curves yet (it has none until it is
    // attached): the builder copies the engine's flags when it is attached and after every rebuild, so a route
    // restored while no view was open would otherwise lose to the one playback was prepared with.
    for (int curve = 0; curve < 2; ++curve)
    {
        if (curve < chartBuilder.getNumCurveFlags())
            chartBuilder.setCurveEnabled (curve, on[curve]);

        engine.setLayoutEnabled (curve, on[curve]);
    }
}

void SveFftAnalyserView::applyCursor (const juce::var& value)
{
    if (! value.isArray() || value.size() != 2)
        return;

    cursorX = (float) (double) value[0];
    cursorY = (float) (double) value[1];

    if (cursorRangeX.contains (cursorX) && cursorRangeY.contains (cursorY))
    {
        ruler.cursorVisible = mouseOverChart;

        if (mouseOverChart)
        {
            ruler.cursorY = cursorY;
            ruler.cursorX = cursorX;
            updateReadout();
        }
    }
    else
    {
        ruler.cursorVisible = false;
    }

    if (auto* parent = getParentComponent())
        parent->repaint();

    repaint();
}

void SveFftAnalyserView::switchAnalyser()
{
    const auto stored = paramsManager.getNonAutomatableParamValue (ParamData::analyserOnOff);
    const auto on = ParamData::analyserOnOff < paramsManager.getNumNonAutomatableParams() ? (bool) stored : true;

    chartBuilder.processor.setThreadEnabled (on);
    setVisible (on);
    updateVBlankAttachment (on);
    ruler.showDbReadout = on;
    updateReadout();
}

void SveFftAnalyserView::updateLabels()
{
    // The parent paints the top label over its children: both paths are ready before any paint.
    if (ruler.textDirty.exchange (false))
        ruler.updateTextPath (ruler.textPath);
}

void SveFftAnalyserView::keepReadoutClearOf (juce::Rectangle<float> alongLeft, juce::Rectangle<float> alongBottom)
{
    parentLabelsAlongLeft = alongLeft;
    parentLabelsAlongBottom = alongBottom;
    updateReadout();
}

void SveFftAnalyserView::updateReadout()
{
    auto& placement = ruler.readoutPlacement;
    placement.chart = getBounds().toFloat();
    placement.leftLabels = parentLabelsAlongLeft;
    placement.bottomLabels = parentLabelsAlongBottom;

    // The level labels show with the analyser, down this view's left edge.
    if (ruler.showDbReadout)
        placement.leftLabels = placement.leftLabels.getUnion (juce::Rectangle<float>::leftTopRightBottom (
            ruler.originX + ruler.labelBox.x + 10.0f, placement.chart.getY(), ruler.getLevelLabelsRight(),
            placement.chart.getBottom()));

    placement.frequencySize = { ruler.frequencyReadoutBox.w, ruler.frequencyReadoutBox.h };
    placement.levelSize = { ruler.dbReadoutBox.w, ruler.dbReadoutBox.h };
    ruler.updateCursorReadout();
}

//==============================================================================
void SveFftAnalyserView::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    chartBuilder.chartWidth = w;
    chartBuilder.chartHeight = h;
    chartBuilder.updateBounds();

    cursorRangeX = { 23.75f, juce::jmax (23.75f, w - 1.25f) };
    cursorRangeY = { 0.0f, juce::jmax (0.0f, h - 6.25f) };

    ruler.labelFont = Sve_GUI::td_latoFont().withHeight (14.0875f);
    ruler.readoutFont = Sve_GUI::td_latoBoltFont().withHeight (14.0875f);
    ruler.setChartRulerBounds (getX(), getY(), getWidth(), getHeight());

    const auto f = ruler.labelFont.getHeight();
    const auto g = ruler.readoutFont.getHeight();
    ruler.labelBox = { -0.4f * f, -0.6f * f, 2.5f * f, 1.2f * f };
    ruler.frequencyLabelBox = { -1.25f * f, h - 1.6f * f, 2.75f * f, 1.6f * f };
    ruler.dbReadoutBox = { 0.0f, -0.6f * g, 2.5f * g, 1.2f * g };
    ruler.frequencyReadoutBox = { -1.25f * g, h - 1.6f * g, 2.5f * g, 1.6f * g };
    ruler.textDirty.store (true);
    ruler.specialDirty.store (true);

    ruler.frequencyBubble = makeBubble (ruler.frequencyReadoutBox.w, ruler.frequencyReadoutBox.h);
    ruler.dbBubble = makeBubble (ruler.dbReadoutBox.w, ruler.dbReadoutBox.h);

    ruler.lineThickness = 0.28175f;
    ruler.linesDirty.store (true);
    ruler.specialDirty.store (true);

    ruler.dbReadoutX = (float) getX() + 0.75f * f;
    ruler.dbReadoutY = (float) getY();
    ruler.frequencyReadoutX = (float) getX();
    ruler.frequencyReadoutY = (float) getY() + 1.3f * f;
    updateLabels();
    updateReadout();
}

juce::Image SveFftAnalyserView::makeBubble (float w, float h)
{
    const auto bigW = SveLafHelpers::roundEven (2.0 * w), bigH = SveLafHelpers::roundEven (2.0 * h);

    if (bigW <= 0 || bigH <= 0)
        return {};

    juce::Image big (juce::Image::ARGB, bigW, bigH, true);
    const auto blur = juce::jmax (1, (int) std::floor (2.0f * h / 6.0f));

    {
        juce::Graphics g (big);
        juce::Path shape;
        shape.addRoundedRectangle ((float) blur, (float) blur, juce::jmax (0.0f, 2.0f * w - 2.0f * (float) blur),
                                   juce::jmax (0.0f, 2.0f * h - 2.0f * (float) blur), (float) blur);
        const FigmaShadow shadow { GuiColours::backgroundColour.withAlpha ((juce::uint8) 0xbf), 0, 0, blur, 1 };
        shadow.drawOuterShadowForPath (g, shape, false);
    }

    juce::Image bubble (juce::Image::ARGB, juce::jmax (1, SveLafHelpers::roundEven (w)), juce::jmax (1, SveLafHelpers::roundEven (h)), true);
    juce::Graphics g (bubble);
    g.drawImageTransformed (big, juce::AffineTransform::scale (0.5f));
    return bubble;
}

void SveFftAnalyserView::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const auto& builder = chartBuilder;
    const juce::PathStrokeType inputStroke (inputLineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType outputStroke (outputLineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (size_t i = 0; i < builder.paths.size() && i < 2; ++i)
    {
        if (! builder.curveEnabled[i] || builder.paths[i].isEmpty())
            continue;

        // With nothing auditioned the block leaves as it came: both curves are one shape, filled
        // from one table.
        auto& fill = i == 1 && builder.paths[1] == builder.paths[0] ? curveFills[0] : curveFills[i];
        g.setColour (i == 0 ? inputFillColour : outputFillColour);
        fill.fill (g, builder.paths[i], getLocalBounds());
        g.setColour (i == 0 ? inputLineColour : outputLineColour);
        curveStrokes[i].stroke (g, builder.paths[i], i == 0 ? inputStroke : outputStroke, getLocalBounds());
    }

    g.setColour (ruler.textColour);
    rulerTextFill.fill (g, ruler.textPath, getLocalBounds());
}
