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
    td_path_helpers::addTextToPath (topLabelPath, labelFont, levelLabelText (top), labelBox.x + 10.0f,
                                    labelBox.y + labelBox.h / 2.0f, labelBox.w, labelBox.h, juce::Justification::topRight);

    forEachLabelLevel ([&] (float v)
    {
        td_path_helpers::addTextToPath (path, labelFont, levelLabelText (v), labelBox.x + 10.0f,
                                        labelBox.y + rowOfLevel (v), labelBox.w, labelBox.h,
                                        juce::Justification::centredRight);
    });

    topLabelPath.applyTransform (juce::AffineTransform::translation (originX, originY));
}

void SveFftRuller::updateLinesPath (juce::Path&) {}

void SveFftRuller::updateCoursorTextPath (juce::Path& path)
{
    path.clear();

    if (showDbReadout)
        addLevelReadout (path);

    addFrequencyReadout (path);
}

juce::Rectangle<int> SveFftRuller::getCursorReadoutBounds() const
{
    if (! cursorVisible)
        return {};

    const auto rectangleOf = [] (Box b) { return juce::Rectangle<float> (b.x, b.y, b.w, b.h); };
    auto area = rectangleOf (frequencyReadoutArea());

    if (showDbReadout)
    {
        // The bubble lies 5 pixels right of the text's box.
        const auto db = rectangleOf (dbReadoutArea());
        area = area.getUnion (db.withWidth (db.getWidth() + 5.0f));
    }

    // The text last drawn, which may still sit where the cursor was before.
    if (! cursorTextPath.isEmpty())
        area = area.getUnion (cursorTextPath.getBounds());

    return area.getSmallestIntegerContainer().expanded (1);
}

void SveFftRuller::drawRullerOnlyCursor (juce::Graphics& g)
{
    if (! cursorVisible)
        return;

    if (cursorDirty)
    {
        updateCoursorTextPath (cursorTextPath);
        cursorDirty = false;
    }

    drawBubble (g, frequencyBubble, frequencyReadoutArea());

    if (showDbReadout)
    {
        auto area = dbReadoutArea();
        area.x += 5.0f;
        drawBubble (g, dbBubble, area);
    }

    g.setColour (cursorTextColour);
    g.fillPath (cursorTextPath);
}
