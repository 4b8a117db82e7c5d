/*
 * Builds one filter section's box from a table keyed by its left-channel section bit: the sliders,
 * an optional settings button with its pop-up panel, an optional AUTO-Q toggle and the header
 * button. The box hears the mouse on its children too, so hovering anywhere in it writes its
 * section to the shared hovered-filter value. Each box reads that value back to decide whether it
 * is lit. Parameter callbacks hide or show the second slider and the AUTO-Q toggle as the shelf
 * and resonance switches change.
 */
#include "FilterParamsBox.h"

#include "AutoQToggle.h"
#include "FilterOnOffButton.h"
#include "FilterSettingsPanel.h"
#include "ParamSlider.h"
#include "PopUpFilterSettingsButton.h"
#include "lookandfeel/GuiColours.h"
#include "lookandfeel/PointerPresence.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>
#include <vector>

namespace
{
/** What a box holds, by its left-channel section, with left-channel ids. */
struct BoxContent
{
    int leftSection;
    juce::Colour colour;
    // Ids in layout order; index 1 is the slider that paramValueChanged hides or shows with the
    // mode switch.
    std::vector<int> sliderIds;
    int autoQId;      // -1: none
    int modeId;       // the shelf or resonant switch that hides the second slider, -1: none
    bool settings;
};

const BoxContent& contentFor (int leftSection)
{
    using namespace ParamIds;

    static const BoxContent table[] {
        { ParamData::hpfL, GuiColours::filterHpfColour, { hpfFrequencyL, hpfResonanceL }, -1, hpfResonantEnableL, true },
        { ParamData::eq1L, GuiColours::filterEq1Colour, { eq1FrequencyL, eq1BandwidthL, eq1GainL }, eq1AutoQL, eq1ShelfEnableL,
          true },
        { ParamData::eq2L, GuiColours::filterEq2Colour, { eq2FrequencyL, eq2BandwidthL, eq2GainL }, eq2AutoQL, -1, false },
        { ParamData::eq3L, GuiColours::filterEq3Colour, { eq3FrequencyL, eq3BandwidthL, eq3GainL }, eq3AutoQL, -1, false },
        { ParamData::eq4L, GuiColours::filterEq4Colour, { eq4FrequencyL, eq4BandwidthL, eq4GainL }, eq4AutoQL, eq4ShelfEnableL,
          true },
        { ParamData::loBoostL, GuiColours::filterPasColour,
          { pulLoBoostL, pulLoCutL, pulLoFrequencyL, pulHiBoostL, pulHiBoostBandwidthL, pulHiBoostFrequencyL, pulHiCutL,
            pulHiCutFrequencyL },
          -1, -1, false },
        { ParamData::lpfL, GuiColours::filterLpfColour, { lpfFrequencyL }, -1, -1, false },
    };

    // Any passive bit gets the passive box's content.
    constexpr int passiveBits = ParamData::loBoostL | ParamData::loCutL | ParamData::hiBoostL | ParamData::hiCutL;
    // A passive section may hold any mix of the four passive bits, and any one of them selects the
    // loBoostL row, which holds all eight passive sliders.
    const int key = (leftSection & passiveBits) != 0 ? (int) ParamData::loBoostL : leftSection;

    for (const auto& row : table)
        if (row.leftSection == key)
            return row;

    // A section that matches no row gets a box with no sliders, no switches, no panel and the
    // label colour.
    static const BoxContent empty { 0, GuiColours::labelColour, {}, -1, -1, false };
    return empty;
}


// Under the default rounding mode, halves go to the even neighbour: 32.5 gives 32 and 2.5 gives 2.
int roundHalfEven (float v) { return (int) std::nearbyint (v); }

/** Every mode and auto-Q id a box may listen to, so the destructor can leave them all. */
constexpr int modeAndAutoQIds[] = { ParamIds::hpfResonantEnableL, ParamIds::hpfResonantEnableR, ParamIds::eq1AutoQL,
                                     ParamIds::eq1AutoQR,          ParamIds::eq1ShelfEnableL,    ParamIds::eq1ShelfEnableR,
                                     ParamIds::eq2AutoQL,          ParamIds::eq2AutoQR,          ParamIds::eq3AutoQL,
                                     ParamIds::eq3AutoQR,          ParamIds::eq4AutoQL,          ParamIds::eq4AutoQR,
                                     ParamIds::eq4ShelfEnableL,    ParamIds::eq4ShelfEnableR };
} // namespace

FilterParamsBox::FilterParamsBox (SolvaneParamsManager& manager, int sectionBit)
    : paramsManager (manager),
      section (sectionBit),
      bypassId (ParamData::getBypassParamForFilter (sectionBit))
{
    const int right = ParamData::isRightChannelSection (section) ? 1 : 0;
    const auto& content = contentFor (right != 0 ? section >> 10 : section);

    // A row's -1 stays -1; any other id is moved onto this box's channel.
    autoQId = content.autoQId < 0 ? -1 : ParamIds::onChannel (content.autoQId, right);
    colour = content.colour;

    constexpr int passiveL = ParamData::loBoostL | ParamData::loCutL | ParamData::hiBoostL | ParamData::hiCutL;
    // 1 when the section holds only left passive bits, 2 when it holds only right ones; any other
    // section keeps the initial value and is lit only by an exact match.
    if ((section & passiveL) != 0 && (section & ~passiveL) == 0)
        passiveChannel = 1;
    else if ((section & (passiveL << 10)) != 0 && (section & ~(passiveL << 10)) == 0)
        passiveChannel = 2;

    for (auto id : content.sliderIds)
        sliders.add (new ParamSlider (paramsManager, ParamIds::onChannel (id, right), colour));

    if (content.settings)
        settingsPanel = std::make_unique<FilterSettingsPanel> (*this);

    onOffButton = std::make_unique<FilterOnOffButton> (paramsManager, section, colour);
    addAndMakeVisible (*onOffButton);
    // true also forwards events from the button's nested children, so the pointer over any part of
    // the row counts as inside the box.
    onOffButton->addMouseListener (this, true);

    for (auto* slider : sliders)
    {
        addAndMakeVisible (slider);
        slider->addMouseListener (this, true);
    }

    if (settingsPanel != nullptr)
    {
        hasSettings = true;
        settingsButton = std::make_unique<PopUpFilterSettingsButton> (*settingsPanel);
        settingsButton->setSectionColour (colour);
        addAndMakeVisible (*settingsButton);
        // false: the button and the panel report only their own events, not those of their
        // children.
        settingsButton->addMouseListener (this, false);
        settingsPanel->addMouseListener (this, false);
    }

    if (autoQId != -1)
    {
        autoQToggle = std::make_unique<AutoQToggle> ("AUTO-Q");
        autoQToggle->setDrawingColour (colour);
        autoQToggle->onClick = [this] { autoQClicked(); };
        autoQToggle->addMouseListener (this, true);
        addAndMakeVisible (*autoQToggle);
    }

    if (content.modeId != -1)
        paramsManager.addParamListener (this, ParamIds::onChannel (content.modeId, right), TdParamsManager::callBackNow);
    if (autoQId != -1)
        paramsManager.addParamListener (this, autoQId, TdParamsManager::callBackNow);
    paramsManager.addParamListener (this, bypassId, TdParamsManager::callBackNow);
    paramsManager.addNonAutomatableParamListener (this, ParamData::mouseOverFilter, TdParamsManager::callBackNow);
    // The menu flag matters here only when it changes, to release a held-back leave; mouseExit
    // reads its current value directly.
    paramsManager.addNonAutomatableParamListener (this, ParamData::popupMenuOpened, TdParamsManager::registerOnly);

    if (settingsPanel != nullptr)
    {
        // Added hidden and kept above the sliders it overlaps.
        addChildComponent (*settingsPanel);
        settingsPanel->setAlwaysOnTop (true);
    }

    // paint fills the whole box with the background before anything else, which lets it be opaque.
    setOpaque (true);
}

FilterParamsBox::~FilterParamsBox()
{
    paramsManager.removeNonAutomatableParamListener (this, ParamData::mouseOverFilter);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::popupMenuOpened);
    for (auto id : modeAndAutoQIds)
        paramsManager.removeParamListener (this, id);
    paramsManager.removeParamListener (this, bypassId);

    // The panel's items and the button refer to the panel: both go before it.
    settingsButton.reset();
}

void FilterParamsBox::mouseEnter (const juce::MouseEvent&)
{
    pointerInside = true;
    // This call does not light the box; the highlight follows only when mouseOverFilter is heard
    // back in nonAutomatableParamValueChanged.
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, section);
}

void FilterParamsBox::mouseExit (const juce::MouseEvent& e)
{
    if (settingsPanel != nullptr && settingsPanel->isVisible())
    {
        // The event may come from a child, so the position is taken relative to the box before it
        // is tested against the box's bounds.
        const auto p = e.getEventRelativeTo (this).position;

        // Moving from the box onto its own panel (or between children) keeps the panel and the hover.
        if (p.x >= 0.0f && p.x < (float) getWidth() && p.y >= 0.0f && p.y < (float) getHeight())
            return;

        settingsPanel->setVisible (false);
    }

    // While the chart's zoom menu holds the mouse the hover stays where it is. "No section" is the
    // chart's own value for nothing hovered; -1 would read as every section bit set.
    if (! (bool) paramsManager.getNonAutomatableParamValue (ParamData::popupMenuOpened))
    {
        pointerInside = false;
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::noFilter);
    }
}

void FilterParamsBox::mouseDown (const juce::MouseEvent& e)
{
    // A click outside the open panel closes it, and a click inside leaves it open; either way the
    // pressed section is then recorded apart from the hovered one.
    if (settingsPanel != nullptr && settingsPanel->isVisible()
        && ! settingsPanel->getBounds().toFloat().contains (e.getEventRelativeTo (this).position))
        settingsPanel->setVisible (false);

    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, section);
}

void FilterParamsBox::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);

    if (highlighted)
    {
        // 0x4c of 255 is about 30% for an engaged section, and 0x26, about 15%, for a bypassed
        // one.
        g.setColour (colour.withAlpha ((juce::uint8) (bypassed ? 0x26 : 0x4c)));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.75f);
    }
}

void FilterParamsBox::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    // The header and each slider row take a quarter of the height: h = 130 gives r = 32, with rows
    // at y 0, 32, 64 and 96.
    const int r = roundHalfEven ((float) h * 0.25f);
    onOffButton->setBounds (0, 0, w, r);

    if (sliders.size() < 4)
    {
        for (int i = 0; i < sliders.size(); ++i)
            sliders[i]->setBounds (0, (i + 1) * r, w, r);
    }
    else
    {
        // Three columns of up to three rows; the overhang of row 3 past the box is kept.
        for (int i = 0; i < sliders.size(); ++i)
        {
            // Column i / 3 and row i % 3 + 1: the passive box's eight sliders fill two columns and
            // two rows of the third. At w = 200 the columns start at 0, 67 and 133, each 67 wide.
            const int c = i / 3;
            sliders[i]->setBounds (roundHalfEven ((float) (c * w) / 3.0f), (i % 3 + 1) * r,
                                   roundHalfEven ((float) w / 3.0f), r);
        }
    }

    // A square half a row high, inset by half of what is left of the row: r = 32 gives s = 16 and
    // m = 8, so the button sits at (w - 24, 8) and the panel opens at y 32.
    const int s = roundHalfEven ((float) r * 0.5f);
    const int m = roundHalfEven ((float) (r - s) * 0.5f);

    if (settingsButton != nullptr)
        settingsButton->setBounds (w - s - m, m, s, s);
    if (settingsPanel != nullptr)
        settingsPanel->setBounds (8, m + s + 8, w - 16, 32 * settingsPanel->getNumItems());

    if (autoQToggle != nullptr && sliders.size() > 1)
    {
        // a is h / 5 rounded, centred in the second slider's row at its right edge: h = 130 gives
        // a = 26 at y = 3 + 64 = 67.
        const int a = roundHalfEven ((float) h * 0.25f / 1.25f);
        autoQToggle->setBounds (w - a - 6, roundHalfEven ((float) (r - a) * 0.5f) + sliders[1]->getY(), a, a);
    }

    // setBounds calls resized only when a size changes, so this lays out each slider again even
    // when its size stayed the same.
    for (auto* slider : sliders)
        slider->resized();
}

void FilterParamsBox::paramValueChanged (int id, float value)
{
    const int n = roundHalfEven (value);

    if (id == bypassId)
    {
        // A bypassed section marks its AUTO-Q toggle as not engaged and lowers its own tint.
        bypassed = (n != 0);
        if (autoQToggle != nullptr)
        {
            autoQToggle->setEngaged (n == 0);
            autoQToggle->repaint();
        }
        repaint();
        return;
    }

    switch (id)
    {
        case ParamIds::eq1AutoQL: case ParamIds::eq1AutoQR: case ParamIds::eq2AutoQL: case ParamIds::eq2AutoQR:
        case ParamIds::eq3AutoQL: case ParamIds::eq3AutoQR: case ParamIds::eq4AutoQL: case ParamIds::eq4AutoQR:
            if (autoQToggle != nullptr)
                autoQToggle->setToggleState (n != 0, juce::dontSendNotification);
            break;

        case ParamIds::eq1ShelfEnableL: case ParamIds::eq1ShelfEnableR:
        case ParamIds::eq4ShelfEnableL: case ParamIds::eq4ShelfEnableR:
            // In the EQ rows index 1 is the bandwidth slider; a shelf that is on hides it together
            // with the AUTO-Q toggle.
            if (sliders.size() > 1)
                sliders[1]->setVisible (n == 0);
            if (autoQToggle != nullptr)
                autoQToggle->setVisible (n == 0);
            break;

        case ParamIds::hpfResonantEnableL: case ParamIds::hpfResonantEnableR:
            // In the high-pass row index 1 is the resonance slider, shown only while the resonant
            // switch is on.
            if (sliders.size() > 1)
                sliders[1]->setVisible (n != 0);
            break;

        default:
            break;
    }
}

void FilterParamsBox::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::popupMenuOpened)
    {
        // The zoom menu has closed: a leave it held back happens now, if the pointer is gone.
        if (! (bool) value && pointerInside && PointerPresence::hasLeft (*this))
        {
            pointerInside = false;
            paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::noFilter);
        }

        return;
    }

    if (id != ParamData::mouseOverFilter)
        return;

    const int n = (int) value;
    // A passive box is also lit by any single passive bit of its own channel: a left box whose
    // section holds all four left bits lights when loCutL alone is reported.
    bool lit = (n == section);

    if (passiveChannel == 1)
        lit = lit || n == ParamData::loBoostL || n == ParamData::loCutL || n == ParamData::hiBoostL || n == ParamData::hiCutL;
    else if (passiveChannel == 2)
        lit = lit || n == ParamData::loBoostR || n == ParamData::loCutR || n == ParamData::hiBoostR || n == ParamData::hiCutR;

    highlighted = lit;
    onOffButton->setHighlighted (lit);
    onOffButton->repaint();
    repaint();
}

void FilterParamsBox::autoQClicked()
{
    const float current = paramsManager.getParamValue (autoQId);
    const bool on = autoQToggle->getToggleState();

    // Only when the parameter and the toggle disagree: a click that matches the value sends nothing.
    if ((current == 0.0f) == on)
    {
        // For example, a toggle turned on while the value is 0 makes both sides true and sends 1,
        // while a toggle turned on with the value already 1 sends nothing.
        paramsManager.beginParamGesture (this, autoQId);
        paramsManager.setParamValue (this, autoQId, on ? 1.0f : 0.0f);
        paramsManager.endParamGesture (this, autoQId);
    }

    // Repaints whether or not a value went out, so the drawn toggle follows the click.
    autoQToggle->repaint();
}
