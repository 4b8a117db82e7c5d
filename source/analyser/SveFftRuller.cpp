/*
 * Adapts TdFftRuller so that it draws only dB labels and a cursor readout, both placed relative to
 * the ruler's origin in its parent. setChartRulerBounds records that origin. The text update
 * translates only the separately built top label by that origin, and the cursor update feeds the
 * cursor position, shifted by the origin, to readoutPlacement. placeCursorReadout stores the two
 * bubble rectangles that getCursorReadoutBounds later joins with the cursor text.
 */
#include "SveFftRuller.h"

#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/TdPathHelpers.h"

SveFftRuller::SveFftRuller()
{
    textColour = Sve_GUI::analRulerFontColour;
    cursorTextColour = juce::Colour (0xffa0a0a0);
    specialColour = Sve_GUI::chartMainNodeColour;
}

void SveFftRuller::setChartRulerBounds (const int& x, const int& y, const int& w, const int& h)
{
    // The base class keeps its own bounds handling; the origin is stored afterwards for the
    // translations into parent coordinates.
    TdFftRuller::setChartRulerBounds (x, y, w, h);
    originX = (float) x;
    originY = (float) y;
}

void SveFftRuller::updateTextPath (juce::Path& path)
{
    path.clear();
    topLabelPath.clear();

    // A range that ends at 0 dB reads "0" at the top, never "-0".
    const auto top = maxDb == 0.0f ? 0.0f : maxDb;
    // The top label goes into its own path, so only this label, and not the other levels, is moved
    // into the parent's coordinates.
    td_path_helpers::addTextToPath (topLabelPath, labelFont, levelLabelText (top), labelBox.x + 10.0f,
                                    labelBox.y + labelBox.h / 2.0f, labelBox.w, labelBox.h, juce::Justification::topRight);

    forEachLabelLevel ([&] (float v)
    {
        td_path_helpers::addTextToPath (path, labelFont, levelLabelText (v), labelBox.x + 10.0f,
                                        labelBox.y + rowOfLevel (v), labelBox.w, labelBox.h,
                                        juce::Justification::centredRight);
    });

    // Only topLabelPath is translated; the other labels in path stay in the ruler's own
    // coordinates.
    topLabelPath.applyTransform (juce::AffineTransform::translation (originX, originY));
}

// Leaves the path untouched, so the ruler draws no grid lines.
void SveFftRuller::updateLinesPath (juce::Path&) {}

void SveFftRuller::updateCoursorTextPath (juce::Path& path)
{
    path.clear();

    // The level readout is added only while showDbReadout is on; the frequency readout is always
    // added.
    if (showDbReadout)
        addLevelReadout (path, juce::Justification::centred);

    addFrequencyReadout (path);
}

void SveFftRuller::placeCursorReadout()
{
    // The cursor position is shifted by the origin because readoutPlacement works in the parent's
    // coordinates.
    const auto boxes = readoutPlacement.place ({ originX + cursorX, originY + cursorY });
    frequencyReadoutShown = boxes.frequency;
    // An empty rectangle adds nothing when getCursorReadoutBounds takes the union.
    levelReadoutShown = showDbReadout ? boxes.level : juce::Rectangle<float>();
}

float SveFftRuller::getLevelLabelsRight() const noexcept
{
    return originX + labelBox.x + 10.0f + labelBox.w;
}

juce::Rectangle<int> SveFftRuller::getCursorReadoutBounds() const
{
    if (! cursorVisible)
        return {};

    auto area = frequencyReadoutShown.getUnion (levelReadoutShown).getUnion (cursorTextPath.getBounds());
    // The union is rounded out to whole pixels and then grown by one pixel on every side.
    return area.getSmallestIntegerContainer().expanded (1);
}
