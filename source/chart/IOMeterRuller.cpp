/*
 * Draws a dB scale as filled glyph paths. resized turns each step from topDb down to bottomDb into
 * a text path, spaced by an amount derived from the height, and paint only fills those cached
 * paths. setScale stores a new scale without rebuilding anything, so a resized call has to follow
 * it.
 */
#include "IOMeterRuller.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/TdPathHelpers.h"

IOMeterRuller::IOMeterRuller (int top, int bottom, int step) : topDb (top), bottomDb (bottom), stepDb (step)
{
}

IOMeterRuller::~IOMeterRuller() = default;

void IOMeterRuller::setScale (int newTopDb, int newBottomDb, int newStepDb) noexcept
{
    topDb = newTopDb;
    bottomDb = newBottomDb;
    stepDb = newStepDb;
}

int IOMeterRuller::getLabelSpacing() const noexcept
{
    const auto span = std::abs (topDb - bottomDb);
    // For a height of 356, a step of 3 and a span of 18: (338 × 3) / 18 = 56 pixels, using integer
    // division.
    return span == 0 ? 0 : ((getHeight() - (int) labelHeight) * stepDb) / span;
}

juce::String IOMeterRuller::labelText (int db)
{
    // Gives "+3" for 3, "0" for 0 and "-15" for -15.
    return db > 0 ? "+" + juce::String (db) : juce::String (db);
}

void IOMeterRuller::resized()
{
    labels.clear();

    // A step of zero or less would never reach bottomDb, so no labels are built then.
    if (stepDb > 0)
    {
        const auto spacing = getLabelSpacing();
        const auto font = Sve_GUI::td_latoFont().withHeight (13.75f);
        int i = 0;

        // Label i is placed at y = i × spacing, centred across the ruler's width.
        for (int db = topDb; db >= bottomDb; db -= stepDb, ++i)
        {
            auto& label = labels.emplace_back();
            td_path_helpers::addTextToPath (label, font, labelText (db), 0.0f, (float) (i * spacing), (float) getWidth(),
                                            labelHeight, juce::Justification::centred);
        }
    }

    repaint();
}

void IOMeterRuller::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
    g.setColour (GuiColours::monitoRullerColour);

    for (const auto& label : labels)
        g.fillPath (label);
}
