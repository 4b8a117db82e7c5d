/*
 * Builds and runs the settings pop-up of a filter box. The section picks a fixed table of item
 * rows: each row becomes a radio ItemButton whose click writes its value to the row's parameter on
 * the section's channel and hides the panel. One listener per item pair keeps the toggles in step
 * with the parameters. ItemButton builds its icon and text paths in resized() and only fills them
 * when painting. The panel hears its items' mouse events, so leaving the whole panel also hides
 * it.
 */
#include "FilterSettingsPanel.h"

#include "FilterParamsBox.h"
#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/TdPathHelpers.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
// One item of a list: its text, its icon, its radio group, the left-channel parameter it sets and
// the value that choosing it writes.
struct ItemRow
{
    const char* text;
    FilterIconType icon;
    int radioGroup;
    // Always the L id; prepareMenuButtons maps it to the R channel with ParamIds::onChannel for
    // the R sections.
    int leftParamId;
    float value;
};

// Items come in pairs that share one parameter and one radio group, with value 0 first;
// paramValueChanged relies on this order, using items 0/1 for the slope and 2/3 for resonance.
constexpr ItemRow highPassItems[] {
    { "12 dB/oct", FilterIconType::hpf12Icon, 10101, ParamIds::hpfSlopeL, 0.0f },
    { "24 dB/oct", FilterIconType::hpf24Icon, 10101, ParamIds::hpfSlopeL, 1.0f },
    { "Flat", FilterIconType::flatIcon, 20202, ParamIds::hpfResonantEnableL, 0.0f },
    { "Resonant", FilterIconType::resonantIcon, 20202, ParamIds::hpfResonantEnableL, 1.0f },
};

// Both shelf choices show the low-shelf icon, the EQ4 one too.
constexpr ItemRow eq1Items[] {
    { "Bell", FilterIconType::bellIcon, 30303, ParamIds::eq1ShelfEnableL, 0.0f },
    { "Shelf", FilterIconType::lowShelfIcon, 30303, ParamIds::eq1ShelfEnableL, 1.0f },
};

constexpr ItemRow eq4Items[] {
    { "Bell", FilterIconType::bellIcon, 40404, ParamIds::eq4ShelfEnableL, 0.0f },
    { "Shelf", FilterIconType::lowShelfIcon, 40404, ParamIds::eq4ShelfEnableL, 1.0f },
};

/** Every id a panel may listen to, so the destructor can leave them all. */
constexpr int listenedIds[] = { ParamIds::hpfSlopeL,       ParamIds::hpfSlopeR,       ParamIds::hpfResonantEnableL,
                                 ParamIds::hpfResonantEnableR, ParamIds::eq1ShelfEnableL, ParamIds::eq1ShelfEnableR,
                                 ParamIds::eq4ShelfEnableL, ParamIds::eq4ShelfEnableR };

// std::nearbyint in the default rounding mode sends halves to the even neighbour: 12.5 gives 12,
// 13.5 gives 14.
int roundPanelHalfEven (float v) { return (int) std::nearbyint (v); }
} // namespace

//==============================================================================
FilterSettingsPanel::ItemButton::ItemButton (const juce::String& text, FilterIconType type, juce::Colour sectionColour)
    : juce::ToggleButton (text), iconType (type), colour (sectionColour)
{
}

FilterSettingsPanel::ItemButton::~ItemButton() = default;

void FilterSettingsPanel::ItemButton::mouseDown (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseDown (e);
}

void FilterSettingsPanel::ItemButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The icon is rebuilt from scratch on each resize, so the scale and translations below never
    // pile up.
    iconPath = SveLafHelpers::getFilterIcon (iconType);
    iconPath.applyTransform (juce::AffineTransform::scale (0.8f));

    const char* slope = nullptr;
    // Only the high-pass slope icons get their slope number written into the icon path.
    if (iconType == FilterIconType::hpf12Icon || iconType == FilterIconType::hpf12ResonantIcon)
        slope = "12";
    else if (iconType == FilterIconType::hpf24Icon || iconType == FilterIconType::hpf24ResonantIcon)
        slope = "24";

    if (slope != nullptr)
    {
        // The number is centred in the scaled icon's bounds moved by 2.5 units, before the whole
        // icon is moved.
        const auto box = iconPath.getBounds().translated (2.5f, 2.5f);
        td_path_helpers::addTextToPath (iconPath, Sve_GUI::td_latoBoltFont().withHeight (12.5f), slope,
                                        box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                        juce::Justification::centred);
    }

    // Moves the finished icon, number included, into the item's left margin.
    iconPath.applyTransform (juce::AffineTransform::translation (5.0f, 6.25f));

    textPath.clear();
    // The text starts at x 45, past the icon, and fills the rest of the width at full height.
    td_path_helpers::addTextToPath (textPath, Sve_GUI::td_latoBoltFont().withHeight (15.0f), getButtonText(),
                                    45.0f, 0.0f, w - 45.0f, h, juce::Justification::centredLeft);
}

void FilterSettingsPanel::ItemButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool on = getToggleState();
    juce::Colour textColour;

    // The idle state draws no background; hover or press adds a faint fill and a different colour
    // for the text of an item that is off.
    if (! shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
    {
        textColour = juce::Colour (on ? 0xffa0a0a0 : 0x80a0a0a0);
    }
    else
    {
        g.fillAll (juce::Colour (0x08ffffff));
        textColour = juce::Colour (on ? 0xffa0a0a0 : 0xbfa0a0a0);
    }

    g.setColour (textColour);
    g.fillPath (textPath);
    // Only an item that is on draws its icon in the section colour; an off item's icon takes the
    // text colour.
    g.setColour (on ? colour : textColour);
    g.fillPath (iconPath);
}

//==============================================================================
FilterSettingsPanel::FilterSettingsPanel (FilterParamsBox& owner)
    : box (owner),
      paramsManager (owner.getParamsManager()),
      section (owner.getSection()),
      colour (owner.getColour())
{
    // The items must exist before the loop below can add them and hear their mouse events.
    prepareMenuButtons();

    for (auto* item : items)
    {
        addAndMakeVisible (item);
        // Nested mouse events from each item reach the panel, so mouseExit also runs when the
        // pointer leaves through an item.
        item->addMouseListener (this, true);
    }
}

FilterSettingsPanel::~FilterSettingsPanel()
{
    // Removes all eight ids whatever the section added, so no record of the listened ids is kept.
    for (auto id : listenedIds)
        paramsManager.removeParamListener (this, id);
}

void FilterSettingsPanel::prepareMenuButtons()
{
    const ItemRow* rows = nullptr;
    int numRows = 0;
    int right = 0;

    // Each R case sets right and falls through to its L case for the rows. Any other section
    // returns with no items, no listener and no separator.
    switch (section)
    {
        case ParamData::hpfR: right = 1; [[fallthrough]];
        case ParamData::hpfL: rows = highPassItems; numRows = 4; break;
        case ParamData::eq1R: right = 1; [[fallthrough]];
        case ParamData::eq1L: rows = eq1Items; numRows = 2; break;
        case ParamData::eq4R: right = 1; [[fallthrough]];
        case ParamData::eq4L: rows = eq4Items; numRows = 2; break;
        default: return;
    }

    for (int i = 0; i < numRows; ++i)
        items.add (new ItemButton (rows[i].text, rows[i].icon, colour));

    for (int i = 0; i < numRows; ++i)
        items[i]->setRadioGroupId (rows[i].radioGroup);

    for (int i = 0; i < numRows; ++i)
    {
        const int id = ParamIds::onChannel (rows[i].leftParamId, right);
        const float value = rows[i].value;
        auto* item = items[i];

        // Runs after the item's state changed; also for an item that the group turned off, and
        // for the item already on, which changes nothing. A choice is the user's edit: one gesture.
        item->onClick = [this, item, id, value]
        {
            // Only the item now on writes, and only when the value differs, so clicking the item
            // that is already on sends nothing.
            if (item->getToggleState() && paramsManager.getParamValue (id) != value)
                paramsManager.setParamValueInGesture (id, value, this);

            setVisible (false);
        };
    }

    // Stepping by two adds one listener per pair, since both items of a pair set the same
    // parameter.
    for (int i = 0; i < numRows; i += 2)
        paramsManager.addParamListener (this, ParamIds::onChannel (rows[i].leftParamId, right), TdParamsManager::callBackNow);

    hasSeparator = (rows == highPassItems);
}

void FilterSettingsPanel::mouseExit (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).position;

    // An exit whose position still lies inside the panel only moves the pointer between items or
    // onto the panel itself; the panel hides once the pointer is outside its bounds.
    if (! (p.x >= 0.0f && p.x < (float) getWidth() && p.y >= 0.0f && p.y < (float) getHeight()))
        setVisible (false);
}

void FilterSettingsPanel::mouseDown (const juce::MouseEvent&) {}

void FilterSettingsPanel::visibilityChanged() {}

void FilterSettingsPanel::paint (juce::Graphics& g)
{
    // The gradient is inset by half a unit, so the flat fill shows as a thin border around it.
    g.fillAll (juce::Colour (0xff444444));
    g.setGradientFill (background);
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f));
}

void FilterSettingsPanel::paintOverChildren (juce::Graphics& g)
{
    // The bar is drawn over the children, so an item's hover fill cannot cover it.
    if (hasSeparator)
    {
        g.setColour (juce::Colours::black);
        g.fillPath (separator);
    }
}

void FilterSettingsPanel::resized()
{
    const int n = items.size();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Sections without items have nothing to lay out.
    if (n == 0)
        return;

    // Row height: a height of 100 with four items gives 25; a height of 50 gives 12.5, which
    // rounds to 12.
    const int k = roundPanelHalfEven (h / (float) n);

    for (int i = 0; i < n; ++i)
        items[i]->setBounds (0, i * k, getWidth(), k);

    separator.clear();
    // The bar sits on the boundary between the slope pair and the resonance pair, 2.5 units thick
    // and inset by 12 units on each side; for a height of 100 it runs from y 48.75.
    if (hasSeparator && n == 4)
        separator.addRectangle (12.0f, (float) (2 * k) - 1.25f, (float) roundPanelHalfEven (w - 24.0f), 2.5f);

    // A short list shows only the middle of the gradient, as a longer one would.
    const float reach = n > 4 ? 0.0f : (float) (5 - n) * h / 5.0f;
    background = juce::ColourGradient (juce::Colour (0xff181d24), 0.0f, -reach,
                                       juce::Colour (0xff0c0d10), 0.0f, h + reach, false);
}

void FilterSettingsPanel::paramValueChanged (int id, float value)
{
    // Ids outside hpfSlopeL through eq4ShelfEnableR are ignored, and so are all ids on a panel
    // without items.
    if (id < ParamIds::hpfSlopeL || id > ParamIds::eq4ShelfEnableR || items.isEmpty())
        return;

    // Values that round to 0 select the first item of the pair, and any other value selects the
    // second: 0.4 picks the first, 0.6 the second.
    const bool second = roundPanelHalfEven (value) != 0;
    int first = -1;

    switch (id)
    {
        case ParamIds::hpfSlopeL: case ParamIds::hpfSlopeR:
        case ParamIds::eq1ShelfEnableL: case ParamIds::eq1ShelfEnableR:
        case ParamIds::eq4ShelfEnableL: case ParamIds::eq4ShelfEnableR:
            first = 0;
            break;
        case ParamIds::hpfResonantEnableL: case ParamIds::hpfResonantEnableR:
            first = 2;
            break;
        default: return;
    }

    // A pair past the end of the list is ignored, for example a resonance id reaching a two-item
    // EQ panel.
    if (first + 1 >= items.size())
        return;

    // No notification is sent, so onClick does not run and the parameter's value is not written
    // back.
    items[first]->setToggleState (! second, juce::dontSendNotification);
    items[first + 1]->setToggleState (second, juce::dontSendNotification);
}
