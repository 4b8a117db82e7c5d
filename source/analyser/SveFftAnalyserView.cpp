#include "SveFftAnalyserView.h"

#include "TdFftProcessor.h"
#include "lookandfeel/FigmaShadow.h"
#include "lookandfeel/GuiColours.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
int nearest (double v) noexcept { return (int) std::nearbyint (v); }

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

        vblankAttachment = std::make_unique<DisplayFrameAttachment> (*this, [this] (double) { onDisplayFrame(); },
                                                                     frameClock);
    }

    setOpaque (true);
}

void SveFftAnalyserView::onDisplayFrame()
{
    chartBuilder.processor.onDisplayFrame();
    lastFrameRepainted = takeCurvesIfMoved();

    if (lastFrameRepainted)
        repaint();
}

bool SveFftAnalyserView::takeCurvesIfMoved()
{
    static const juce::Path none;
    const auto& paths = chartBuilder.paths;
    const auto& enabled = chartBuilder.curveEnabled;
    bool moved = false;

    for (size_t i = 0; i < shownPaths.size(); ++i)
    {
        // What paint() shows of this curve.
        const auto shown = i < paths.size() && i < enabled.size() && enabled[i] && ! paths[i].isEmpty();
        const auto& now = shown ? paths[i] : none;

        if (now != shownPaths[i])
        {
            shownPaths[i] = now;
            moved = true;
        }
    }

    return moved;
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
    const auto current = nearest (std::log2 ((double) juce::jmax (1, engine.getOverlap())));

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
            ruler.cursorDirty = true;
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
    ruler.cursorDirty = true;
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
    ruler.cursorDirty = true;
    ruler.linesDirty.store (true);
    ruler.specialDirty.store (true);

    ruler.dbReadoutX = (float) getX() + 0.75f * f;
    ruler.dbReadoutY = (float) getY();
    ruler.frequencyReadoutX = (float) getX();
    ruler.frequencyReadoutY = (float) getY() + 1.3f * f;
}

juce::Image SveFftAnalyserView::makeBubble (float w, float h)
{
    const auto bigW = nearest (2.0 * w), bigH = nearest (2.0 * h);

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

    juce::Image bubble (juce::Image::ARGB, juce::jmax (1, nearest (w)), juce::jmax (1, nearest (h)), true);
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

        g.setColour (i == 0 ? inputFillColour : outputFillColour);
        g.fillPath (builder.paths[i]);
        g.setColour (i == 0 ? inputLineColour : outputLineColour);
        g.strokePath (builder.paths[i], i == 0 ? inputStroke : outputStroke);
    }

    if (ruler.textDirty.exchange (false))
        ruler.updateTextPath (ruler.textPath);

    g.setColour (ruler.textColour);
    rulerTextFill.fill (g, ruler.textPath, getLocalBounds());
}
