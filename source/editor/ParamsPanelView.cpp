/*
 * Builds two rows of seven filter boxes, one row per channel, places both rows in the same fixed
 * columns and shows one row at a time. The boxes are added hidden, and only showChannel makes a
 * row visible. showChannel runs when "SELECTED CHANNEL" or EQ MODE changes. The selected-channel
 * listener is registered with callBackNow, and the EQ-mode listener with registerOnly.
 */
#include "ParamsPanelView.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/ShownChannel.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

namespace
{
// The left channel's section bits in column order; index c here is column c.
constexpr int leftSections[] { ParamData::hpfL, ParamData::eq1L, ParamData::eq2L, ParamData::eq3L,
                               ParamData::eq4L, ParamData::loBoostL, ParamData::lpfL };

// One unit of background before the first column and between neighbours; the last ends at 1250.
constexpr int columnX[] { 1, 140, 279, 418, 557, 696, 1112 };
// Each start is the previous start plus its width plus one, e.g. 557 + 138 + 1 = 696 and 696 + 415
// + 1 = 1112; entry 5 is the wide passive column.
constexpr int columnWidth[] { 138, 138, 138, 138, 138, 415, 138 };
} // namespace

ParamsPanelView::ParamsPanelView (SolvaneParamsManager& manager)
    : paramsManager (manager)
{
    for (auto bit : leftSections)
        leftBoxes.add (new FilterParamsBox (paramsManager, bit));
    // Each right box gets its left counterpart's bit shifted ten places, so leftBoxes[c] and
    // rightBoxes[c] belong to the same column.
    for (auto bit : leftSections)
        rightBoxes.add (new FilterParamsBox (paramsManager, bit << 10));

    // Both rows stay invisible until showChannel picks one.
    for (auto* box : leftBoxes)
        addChildComponent (box);
    for (auto* box : rightBoxes)
        addChildComponent (box);

    paramsManager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::callBackNow);
    paramsManager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::registerOnly);
    // paint fills the whole panel, so it can be opaque.
    setOpaque (true);
}

ParamsPanelView::~ParamsPanelView()
{
    // Both listeners are removed here so the manager holds no pointer to a destroyed panel.
    paramsManager.removeParamListener (this, ParamData::eqModeParamId);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
}

juce::Range<int> ParamsPanelView::getColumn (int column) noexcept
{
    // Out-of-range columns give an empty range, so a box placed with one gets zero size.
    if (column < 0 || column >= (int) std::size (columnX))
        return {};
    return juce::Range<int>::withStartAndLength (columnX[column], columnWidth[column]);
}

void ParamsPanelView::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
}

void ParamsPanelView::resized()
{
    const int h = getHeight();

    // A column's two boxes share the same bounds, inset one pixel top and bottom; only one of them
    // is visible at a time.
    for (int c = 0; c < leftBoxes.size(); ++c)
    {
        const auto column = getColumn (c);
        leftBoxes[c]->setBounds (column.getStart(), 1, column.getLength(), h - 2);
        rightBoxes[c]->setBounds (column.getStart(), 1, column.getLength(), h - 2);
    }

    repaint();
}

void ParamsPanelView::paramValueChanged (int id, float)
{
    // The value itself is ignored; showChannel reads the mode again through ShownChannel.
    if (id == ParamData::eqModeParamId)
        showChannel();
}

void ParamsPanelView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::selectedChannel)
        return;

    // A value of 0 selects the left channel and 1 the right.
    leftSelected = (int) value < 1;
    showChannel();
}

void ParamsPanelView::showChannel()
{
    // ShownChannel resolves the selected channel against the mode; a result of 0 shows the left
    // row.
    const bool left = ShownChannel::of (paramsManager, leftSelected ? 0 : 1) == 0;

    for (auto* box : leftBoxes)
        box->setVisible (left);
    for (auto* box : rightBoxes)
        box->setVisible (! left);
}
