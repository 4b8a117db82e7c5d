/*
 * Builds the analyser scale as outlines. Level labels and horizontal lines come from the dB range;
 * frequency labels and vertical lines sit on a logarithmic axis from minFrequency to maxFrequency;
 * the cursor readout's text is built the same way. Rows map linearly to dB over height, and
 * columns map logarithmically to frequency over width. setChartRulerBounds stores the new size and
 * raises every dirty flag. drawRullerOnlySpecial rebuilds its path only after its flag was raised.
 * updateCursorReadout builds the readout, and drawRullerOnlyCursor draws it unchanged.
 */
#include "TdFftRuller.h"

#include "lookandfeel/TdPathHelpers.h"

#include <cmath>

float TdFftRuller::labelStep (float rangeDb) noexcept
{
    // For example, a 90 dB range (-90 to 0) falls through to the second test and gets 10 dB steps.
    if (rangeDb < 40.0f)
        return 5.0f;

    return rangeDb < 100.0f ? 10.0f : 20.0f;
}

juce::String TdFftRuller::levelLabelText (float db)
{
    return juce::String ((double) db);
}

// Each readout picks its form by the value as it will read, so rounding never shows the form of the
// band below it ("100.0", "1000", "10.00k" or "-100.0"), and a value that reads zero has no sign.
juce::String TdFftRuller::levelReadoutText (float db)
{
    if (! std::isfinite (db))
        return {};

    const auto sign = db < 0.0f ? -1.0 : 1.0;

    // The band is chosen on the rounded value. -99.96 rounds to 1000 tenths, so it reads "-100"
    // and not "-100.0". -0.04 rounds to 0 tenths and reads "0.0" without a minus.
    if (const auto tenths = std::nearbyint (std::abs ((double) db) * 10.0); tenths < 1000.0)
        return juce::String (tenths == 0.0 ? 0.0 : sign * tenths / 10.0, 1);

    return juce::String ((int) std::nearbyint (db));
}

juce::String TdFftRuller::frequencyReadoutText (float hz)
{
    if (! std::isfinite (hz))
        return {};

    const auto sign = hz < 0.0f ? -1.0 : 1.0;
    const auto magnitude = std::abs ((double) hz);

    // Bands by rounded value: below 999.95 Hz one decimal; then whole hertz; then hundredths of a
    // kilohertz (5634 reads 5.63k); then tenths (12500 reads 12.5k). 999.6 rounds to 1000 whole,
    // so it moves on and reads 1.00k.
    if (const auto tenths = std::nearbyint (magnitude * 10.0); tenths < 1000.0)
        return juce::String (tenths == 0.0 ? 0.0 : sign * tenths / 10.0, 1);

    if (const auto whole = std::nearbyint (magnitude); whole < 1000.0)
        return juce::String ((int) (sign * whole));

    if (const auto hundredthsOfK = std::nearbyint (magnitude / 10.0); hundredthsOfK < 1000.0)
        return juce::String (sign * hundredthsOfK / 100.0, 2) + "k";

    return juce::String (sign * std::nearbyint (magnitude / 100.0) / 10.0, 1) + "k";
}

float TdFftRuller::levelAtRow (float row) const noexcept
{
    // Row 0 is maxDb and row height is minDb. With height 200 and -90..0 dB, row 100 gives -90 +
    // (-100)(90)/(-200) = -45.
    return minDb + (row - height) * (maxDb - minDb) / (0.0f - height);
}

float TdFftRuller::frequencyAtColumn (float x) const noexcept
{
    // Column 0 is minFrequency and column width is maxFrequency. With 10 Hz..30 kHz over 1000 px,
    // x = 500 gives 10·√3000 ≈ 548 Hz.
    return minFrequency * std::pow (10.0f, std::log10 (maxFrequency / minFrequency) / width * x);
}

float TdFftRuller::rowOfLevel (float db) const noexcept
{
    // This is the inverse of levelAtRow: -45 dB on height 200 and -90..0 dB gives row 100.
    return height - (db - minDb) * height / (maxDb - minDb);
}

//==============================================================================
void TdFftRuller::setChartRulerBounds (const int&, const int&, const int& w, const int& h)
{
    // The x and y arguments are ignored; only the size feeds the conversions. Each path is rebuilt
    // when its flag is next read.
    width = (float) w;
    height = (float) h;
    textDirty.store (true);
    linesDirty.store (true);
    specialDirty.store (true);
}

void TdFftRuller::updateTextPath (juce::Path& path)
{
    path.clear();
    // The maxDb label hangs below the top edge with top justification, so it stays inside the
    // chart. Every other level is centred on its row.
    td_path_helpers::addTextToPath (path, labelFont, levelLabelText (maxDb), labelBox.x, labelBox.y + labelBox.h / 2.0f,
                                    labelBox.w, labelBox.h, juce::Justification::topRight);

    forEachLabelLevel ([&] (float v)
    {
        td_path_helpers::addTextToPath (path, labelFont, levelLabelText (v), labelBox.x, labelBox.y + rowOfLevel (v),
                                        labelBox.w, labelBox.h, juce::Justification::centredRight);
    });

    // The step equals the current decade, and i counts its multiples. From minFrequency 10, f runs
    // 20, 30 … 90. On reaching 100, i resets to 0 and the step becomes 100. Labels therefore fall
    // on the 1, 2 and 5 multiples: 20, 50, 100, 200, 500, 1k …, stopping below maxFrequency.
    auto step = minFrequency;
    int i = 1;

    for (auto f = 2.0f * minFrequency; f < maxFrequency;)
    {
        if (i == 0 || i == 1 || i == 4)
        {
            // The x position inverts frequencyAtColumn, so labels line up with the cursor's
            // frequency mapping.
            const auto x = std::log10 (f / minFrequency) * width / std::log10 (maxFrequency / minFrequency);
            juce::String text;

            if (f < 1000.0f)
                text = juce::String ((double) f);
            else if ((int) std::nearbyint (f) % 1000 != 0)
                text = juce::String (f / 1000.0f, 1) + "k";
            else
                text = juce::String ((double) (f / 1000.0f)) + "k";

            td_path_helpers::addTextToPath (path, labelFont, text, frequencyLabelBox.x + x, frequencyLabelBox.y,
                                            frequencyLabelBox.w, frequencyLabelBox.h, juce::Justification::centred);
        }

        f += step;

        if (i < 8)
            ++i;
        else
        {
            i = 0;
            step = f;
        }
    }
}

void TdFftRuller::updateLinesPath (juce::Path& path)
{
    path.clear();

    forEachLabelLevel ([&] (float v)
    {
        // Each line is a filled rectangle of lineThickness centred on its level's row.
        path.addRectangle (0.0f, rowOfLevel (v) - lineThickness / 2.0f, width, lineThickness);
    });

    auto step = minFrequency;
    int i = 1;

    // The same decade walk as the labels, except that every multiple gets a line, not only 1, 2
    // and 5.
    for (auto f = 2.0f * minFrequency; f < maxFrequency;)
    {
        const auto x = std::log10 (f / minFrequency) * width / std::log10 (maxFrequency / minFrequency);
        path.addRectangle (x - lineThickness / 2.0f, 0.0f, lineThickness, height);
        f += step;

        if (i < 8)
            ++i;
        else
        {
            i = 0;
            step = f;
        }
    }
}

void TdFftRuller::updateSpecialPath (juce::Path&) {}

TdFftRuller::Box TdFftRuller::dbReadoutArea() const noexcept
{
    // The level bubble keeps a fixed x and follows the cursor's row.
    return { dbReadoutBox.x + dbReadoutX, dbReadoutBox.y + cursorY + dbReadoutY, dbReadoutBox.w, dbReadoutBox.h };
}

TdFftRuller::Box TdFftRuller::frequencyReadoutArea() const noexcept
{
    // The frequency bubble keeps a fixed y and follows the cursor's column.
    return { frequencyReadoutBox.x + cursorX + frequencyReadoutX, frequencyReadoutBox.y + frequencyReadoutY,
             frequencyReadoutBox.w, frequencyReadoutBox.h };
}

void TdFftRuller::addLevelReadout (juce::Path& path, juce::Justification justification) const
{
    const auto& area = levelReadoutShown;
    // Uses the rectangle left by placeCursorReadout, so that step must run before this one.
    td_path_helpers::addTextToPath (path, readoutFont, levelReadoutText (levelAtRow (cursorY)), area.getX(),
                                    area.getY(), area.getWidth(), area.getHeight(), justification);
}

void TdFftRuller::addFrequencyReadout (juce::Path& path) const
{
    const auto& area = frequencyReadoutShown;
    td_path_helpers::addTextToPath (path, readoutFont, frequencyReadoutText (frequencyAtColumn (cursorX)), area.getX(),
                                    area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred);
}

void TdFftRuller::placeCursorReadout()
{
    const auto rectangleOf = [] (Box b) { return juce::Rectangle<float> (b.x, b.y, b.w, b.h); };
    frequencyReadoutShown = rectangleOf (frequencyReadoutArea());
    levelReadoutShown = rectangleOf (dbReadoutArea());
}

void TdFftRuller::updateCoursorTextPath (juce::Path& path)
{
    path.clear();
    addLevelReadout (path, juce::Justification::centredRight);
    addFrequencyReadout (path);
}

void TdFftRuller::updateCursorReadout()
{
    // The order matters: the text builders read the rectangles set here, so building first would
    // place text where the bubbles were last time.
    placeCursorReadout();
    updateCoursorTextPath (cursorTextPath);
}

void TdFftRuller::drawBubble (juce::Graphics& g, const juce::Image& bubble, juce::Rectangle<float> area)
{
    if (! bubble.isValid() || area.isEmpty())
        return;

    if (bubble.getWidth() == 0)
    {
        g.drawImageAt (bubble, 0, 0);
        return;
    }

    // Stretches the bubble image to fill the whole readout area, whatever its aspect.
    g.drawImage (bubble, area, juce::RectanglePlacement::stretchToFit);
}

void TdFftRuller::drawRullerOnlyCursor (juce::Graphics& g)
{
    if (! cursorVisible)
        return;

    // Bubbles are drawn before the text so that the text lies on top of them.
    drawBubble (g, frequencyBubble, frequencyReadoutShown);
    drawBubble (g, dbBubble, levelReadoutShown);
    g.setColour (cursorTextColour);
    g.fillPath (cursorTextPath);
}

void TdFftRuller::drawRullerOnlySpecial (juce::Graphics& g)
{
    // The exchange clears the flag as it reads it, so the path is rebuilt once for each raise.
    if (specialDirty.exchange (false))
        updateSpecialPath (specialPath);

    g.setColour (specialColour);
    g.fillPath (specialPath);
}
