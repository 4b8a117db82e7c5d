/*
 * Lays out the chart area: the grid background, the chart panel, the analyser view behind the
 * grid, the input and output meters, the edge-fading gradient mask and the zoom button, the last
 * two kept on top. The view listens to the meter type, graph scale and analyser switch for its
 * whole life. It also listens to four level ids per meter column of the group the meter type
 * selects, and swaps those listeners when the type changes. paintOverChildren draws the analyser
 * ruler's top labels and cursor over every child that is part of the chart, but not over any other
 * visible child.
 */
#include "chart/ChartPanelView.h"

#include "lookandfeel/GuiColours.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvanePluginInstance.h"

namespace
{
// Registered in the constructor and removed in the destructor; callBackNow delivers their current
// values at registration.
constexpr int viewIds[] { ParamData::levelMeterType, ParamData::graphScale, ParamData::analyserOnOff };

// The four ids of each column of a group, in element order: left bar, right bar, left and right
// peak hold.
constexpr int firstLevelIds[2][2] {
    { ParamData::inLvlPeakL, ParamData::outLvlPeakL }, // peak
    { ParamData::inLvlRmsL, ParamData::outLvlRmsL },   // RMS
};

// Indexed by a level id's offset modulo 4, so the order must match the ids' order within a column.
constexpr IOMeterPanel::Element elements[] { IOMeterPanel::Element::leftBar, IOMeterPanel::Element::rightBar,
                                             IOMeterPanel::Element::leftPeakHold,
                                             IOMeterPanel::Element::rightPeakHold };

// The gradient runs from y 0 to y 1 only as a placeholder, since the mask overwrites its end
// points.
juce::ColourGradient twoColours (juce::Colour first, juce::Colour second)
{
    // The mask places the ends itself (updateGradients); only the colours count here.
    return juce::ColourGradient (first, 0.0f, 0.0f, second, 0.0f, 1.0f, false);
}
} // namespace

ChartPanelView::ChartPanelView (SolvanePluginInstance& processor, SolvaneParamsManager& params, FrameClock& clock)
    : manager (params),
      chartPanel (params, clock),
      analyserView (processor.fftProcessor, params, clock),
      zoomButton (params)
{
    // Kept as a pointer so paintOverChildren can skip its drawing while no ruler is set.
    analyserRuler = &analyserView.ruler;

    addAndMakeVisible (background);
    addAndMakeVisible (chartPanel);

    // The order matters: showLevel takes meters[0] as the input meter and meters[1] as the output
    // meter.
    meters.add (new IOMeterPanel (false));
    meters.add (new IOMeterPanel (true));
    for (auto* meter : meters)
        addAndMakeVisible (meter);

    // Behind the grid; it shows with the view.
    addChildComponent (analyserView, 0);

    // The chart fades into the area's background at its four edges.
    const auto edge = GuiColours::backgroundColour;
    // The fully transparent inner colour makes each edge fade from the background colour inwards
    // to nothing.
    const auto inner = edge.withAlpha (0.0f);
    auto& mask = gradientMask.mask;
    mask.topGradient = twoColours (edge, inner);
    mask.leftGradient = twoColours (edge, inner);
    mask.bottomGradient = twoColours (inner, edge);
    mask.rightGradient = twoColours (inner, edge);

    addAndMakeVisible (gradientMask);
    gradientMask.setAlwaysOnTop (true);
    addAndMakeVisible (zoomButton);
    zoomButton.setAlwaysOnTop (true);

    for (auto id : viewIds)
        manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
    // The zoom button follows the graph scale through its own listener, registered separately from
    // the view's.
    manager.addNonAutomatableParamListener (&zoomButton, ParamData::graphScale, TdParamsManager::callBackNow);

    setOpaque (true);
}

ChartPanelView::~ChartPanelView()
{
    // Removes exactly what the constructor added, then any level listeners through
    // stopListeningToLevels.
    manager.removeNonAutomatableParamListener (&zoomButton, ParamData::graphScale);

    for (auto id : viewIds)
        manager.removeNonAutomatableParamListener (this, id);
    stopListeningToLevels();
}

//==============================================================================
void ChartPanelView::listenToLevelGroup (int group)
{
    // Only one group is listened to at a time, so the old group's ids are dropped first.
    stopListeningToLevels();
    levelGroup = group;

    // Each column's first id is followed by three consecutive ones; group 0, for example, hears
    // inLvlPeakL to inLvlPeakL+3 and outLvlPeakL to outLvlPeakL+3.
    for (auto first : firstLevelIds[group])
        for (int i = 0; i < 4; ++i)
            manager.addNonAutomatableParamListener (this, first + i, TdParamsManager::callBackNow);
}

void ChartPanelView::stopListeningToLevels()
{
    // A levelGroup of -1 means nothing is registered, so the destructor can call this whether or
    // not a group was ever chosen.
    if (levelGroup < 0)
        return;

    for (auto first : firstLevelIds[levelGroup])
        for (int i = 0; i < 4; ++i)
            manager.removeNonAutomatableParamListener (this, first + i);

    levelGroup = -1;
}

void ChartPanelView::showLevel (int id, const juce::var& value)
{
    // Every id from outLvlPeakL upwards goes to the output meter.
    const auto isOutput = id >= ParamData::outLvlPeakL;
    auto& meter = *meters[isOutput ? 1 : 0];
    // For example, id inLvlPeakL+2 gives offset 2, and so leftPeakHold.
    const auto element = elements[(id - ParamData::inLvlPeakL) % 4];
    meter.setElementValue (element, meter.toElementValue ((float) (double) value));
}

void ChartPanelView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Level values are routed before the switch, since they cover a whole range of ids.
    if (id >= ParamData::inLvlPeakL && id <= ParamData::outLvlRmsPhR)
    {
        showLevel (id, value);
        return;
    }

    switch (id)
    {
        case ParamData::levelMeterType:
        {
            // 0 selects the peak group; any other value selects RMS.
            const auto group = (int) value == 0 ? 0 : 1;
            for (auto* meter : meters)
                meter->setPeakRms (group);
            listenToLevelGroup (group);
            break;
        }

        case ParamData::graphScale:
            // Any non-zero scale is treated as 1.
            background.setGraphScale (value == juce::var (0) ? 0 : 1);
            // Before the first layout the background has no size, and its setBounds will run
            // resized() itself.
            if (! background.getBounds().isEmpty())
                background.resized();
            break;

        case ParamData::analyserOnOff:
            // Only stored here; visibilityChanged applies it to the analyser view, and the repaint
            // shows or hides the top labels.
            analyserOn = (bool) value;
            repaint();
            break;

        default:
            break;
    }
}

//==============================================================================
void ChartPanelView::keepOnTop (juce::Component& c)
{
    // Clearing the flag first makes the second call a real change, so it acts again even when the
    // flag was already set.
    c.setAlwaysOnTop (false);
    c.setAlwaysOnTop (true);
}

void ChartPanelView::visibilityChanged()
{
    // The analyser view hides itself while the analyser is off; showing the area must not bring it
    // back.
    analyserView.setVisible (isVisible() && analyserOn);
    keepOnTop (gradientMask);
    keepOnTop (zoomButton);
}

void ChartPanelView::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
}

void ChartPanelView::paintOverChildren (juce::Graphics& g)
{
    // Without a ruler there is nothing to draw over the children.
    if (analyserRuler == nullptr)
        return;

    // A popup opened inside the view (the zoom button's menu) lies above the chart: nothing is painted over it.
    for (auto* child : getChildren())
        if (child->isVisible() && ! isPartOfTheChart (*child))
            g.excludeClipRegion (child->getBounds());

    // The top labels show only with the analyser on; the cursor is drawn either way.
    if (analyserOn)
    {
        g.setColour (analyserRuler->textColour);
        topLabelFill.fill (g, analyserRuler->topLabelPath, getLocalBounds());
    }

    analyserRuler->drawRullerOnlyCursor (g);
}

bool ChartPanelView::isPartOfTheChart (const juce::Component& child) const
{
    if (&child == &chartPanel || &child == &background || &child == &analyserView || &child == &gradientMask
        || &child == &zoomButton)
        return true;

    for (const auto* meter : meters)
        if (&child == meter)
            return true;

    return false;
}

void ChartPanelView::resized()
{
    background.setBounds (backgroundBounds);
    meters[0]->setBounds (inputMeterBounds);
    chartPanel.setBounds (chartBounds);
    analyserView.setBounds (chartBounds);

    auto& mask = gradientMask.mask;
    // The fade widths are set before the bounds, and updateGradients runs after them, so the
    // gradient ends fit the new size.
    mask.topFade = mask.bottomFade = mask.leftFade = mask.rightFade = edgeFadeWidth;
    gradientMask.setBounds (chartBounds);
    mask.updateGradients();

    meters[1]->setBounds (outputMeterBounds);
    // The button's top sits 14 px above the chart panel's bottom edge.
    zoomButton.setBounds (zoomButtonX, chartPanel.getBottom() - 14, zoomButtonWidth, zoomButtonHeight);
    keepOnTop (zoomButton);

    // The cursor readout keeps clear of the grid's labels and of the button in the chart's corner.
    const auto grid = background.getPosition().toFloat();
    // The label areas are in the background's coordinates, so they are shifted by its position;
    // the decibel area is joined with the zoom button's box.
    analyserView.keepReadoutClearOf ((ChartBackground::decibelLabelArea() + grid).getUnion (zoomButton.getBounds().toFloat()),
                                     ChartBackground::frequencyLabelArea() + grid);
}
