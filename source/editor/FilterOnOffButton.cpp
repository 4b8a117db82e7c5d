/*
 * Draws and drives the header row of one filter section: a toggle whose on state means engaged,
 * the inverse of the section's bypass parameter. The constructor picks the starting icon and the
 * ids to hear from the section's left-channel bit. paramValueChanged keeps the toggle in step with
 * the bypass and swaps the icon when a slope, resonance or shelf switch changes. setFilterIcon
 * re-runs resized, which builds the drawn paths that paintButton only fills.
 */
#include "FilterOnOffButton.h"

#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/TdPathHelpers.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
// Rounds before testing, so 0.6 reads on; under the default rounding mode 0.5 rounds to 0 and
// reads off.
bool switchIsOn (float value) { return std::nearbyint (value) != 0.0f; }


/** Every id this button may listen to, so the destructor can leave them all. */
constexpr int bypassIds[] = { ParamIds::hpfBypassL, ParamIds::hpfBypassR, ParamIds::lpfBypassL, ParamIds::lpfBypassR,
                               ParamIds::eq1BypassL, ParamIds::eq1BypassR, ParamIds::eq2BypassL, ParamIds::eq2BypassR,
                               ParamIds::eq3BypassL, ParamIds::eq3BypassR, ParamIds::eq4BypassL, ParamIds::eq4BypassR,
                               ParamIds::pulBypassL, ParamIds::pulBypassR };
constexpr int modeIds[] = { ParamIds::hpfSlopeL,       ParamIds::hpfSlopeR,       ParamIds::hpfResonantEnableL,
                            ParamIds::hpfResonantEnableR, ParamIds::eq1ShelfEnableL, ParamIds::eq1ShelfEnableR,
                            ParamIds::eq4ShelfEnableL, ParamIds::eq4ShelfEnableR };
} // namespace

FilterOnOffButton::FilterOnOffButton (SolvaneParamsManager& manager, int sectionBit, juce::Colour sectionColour)
    : juce::Button ("FilterOnOffButton"),
      paramsManager (manager),
      colour (sectionColour),
      section (sectionBit),
      bypassId (ParamData::getBypassParamForFilter (sectionBit))
{
    setClickingTogglesState (true);

    // Right-channel section bits are the left ones shifted up by 10, so shifting back selects the
    // case below, and onChannel moves each left-channel id to the right channel when right is 1.
    const int right = ParamData::isRightChannelSection (section) ? 1 : 0;
    const int leftSection = right != 0 ? section >> 10 : section;
    const auto listen = [this] (int id) { paramsManager.addParamListener (this, id, TdParamsManager::callBackNow); };

    switch (leftSection)
    {
        // The high-pass, first and fourth EQ cases set no icon here; theirs comes from
        // paramValueChanged on the switches they listen to, and until then the member's bellIcon
        // stands.
        case ParamData::hpfL:
            listen (bypassId);
            listen (ParamIds::onChannel (ParamIds::hpfSlopeL, right));
            listen (ParamIds::onChannel (ParamIds::hpfResonantEnableL, right));
            break;
        case ParamData::lpfL:
            setFilterIcon (FilterIconType::lpfIcon);
            listen (bypassId);
            break;
        case ParamData::eq1L:
            listen (bypassId);
            listen (ParamIds::onChannel (ParamIds::eq1ShelfEnableL, right));
            break;
        case ParamData::eq2L:
        case ParamData::eq3L:
            setFilterIcon (FilterIconType::bellIcon);
            listen (bypassId);
            break;
        case ParamData::eq4L:
            listen (bypassId);
            listen (ParamIds::onChannel (ParamIds::eq4ShelfEnableL, right));
            break;
        case ParamData::loBoostL:
        case ParamData::loCutL:
        case ParamData::hiBoostL:
        case ParamData::hiCutL:
            setFilterIcon (FilterIconType::passiveIcon);
            listen (bypassId);
            break;
        // A section outside these cases listens to nothing, not even its bypass, and keeps the
        // bell icon.
        default:
            break;
    }

    // On means engaged: the click has already flipped the state when this runs.
    onClick = [this]
    {
        paramsManager.beginParamGesture (this, bypassId);
        // Toggled on writes 0 and toggled off writes 1, wrapped in one begin/end gesture.
        paramsManager.setParamValue (this, bypassId, getToggleState() ? 0.0f : 1.0f);
        paramsManager.endParamGesture (this, bypassId);
    };
}

FilterOnOffButton::~FilterOnOffButton()
{
    // Every id in both tables is removed, whichever of them this section registered.
    for (auto id : bypassIds)
        paramsManager.removeParamListener (this, id);
    for (auto id : modeIds)
        paramsManager.removeParamListener (this, id);
}

void FilterOnOffButton::setFilterIcon (FilterIconType type)
{
    iconType = type;
    iconPath = SveLafHelpers::getFilterIcon (type);

    switch (type)
    {
        case FilterIconType::hpf12Icon:
        case FilterIconType::hpf12ResonantIcon: slopeText = "12"; break;
        case FilterIconType::hpf24Icon:
        case FilterIconType::hpf24ResonantIcon: slopeText = "24"; break;
        default: slopeText.clear(); break;
    }

    // Without a size there is nothing to lay out yet; resized builds the paths once the button is
    // given bounds.
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

void FilterOnOffButton::mouseEnter (const juce::MouseEvent&)
{
    iconAlpha = 1.0f;
    setState (juce::Button::buttonOver);
}

void FilterOnOffButton::mouseExit (const juce::MouseEvent&)
{
    iconAlpha = 0.6f;
    setState (juce::Button::buttonNormal);
}

void FilterOnOffButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Starts again from the untransformed icon each time, so repeated layouts never stack
    // translations.
    drawnPath = iconPath;

    // Icon types ordered before bellIcon in FilterIconType keep a fixed offset of 48 by 10 and may
    // carry the slope number; every other icon is centred in the button.
    if (static_cast<int> (iconType) < static_cast<int> (FilterIconType::bellIcon))
    {
        drawnPath.applyTransform (juce::AffineTransform::translation (48.0f, 10.0f));

        if (slopeText.isNotEmpty())
            td_path_helpers::addTextToPath (drawnPath, Sve_GUI::td_latoBoltFont().withHeight (15.0f), slopeText,
                                            8.0f, 7.0f, w - 8.0f, h - 4.0f, juce::Justification::centred);
    }
    else
    {
        const auto centre = drawnPath.getBounds().getCentre();
        drawnPath.applyTransform (juce::AffineTransform::translation (w * 0.5f - centre.x, h * 0.5f - centre.y));
    }

    // Top corners rounded, bottom edge square: the row sits on the sliders below it.
    juce::Path outline;
    // The open path runs from bottom-left over the top to bottom-right, so the rounding meets only
    // the two top joins, and closing it afterwards adds the straight bottom edge.
    outline.startNewSubPath (0.0f, h);
    outline.lineTo (0.0f, 0.0f);
    outline.lineTo (w, 0.0f);
    outline.lineTo (w, h);
    backgroundPath = outline.createPathWithRoundedCorners (3.75f);
    backgroundPath.closeSubPath();
}

void FilterOnOffButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool on = getToggleState();

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        g.setColour (Sve_GUI::mouseOverColour);
        g.fillPath (backgroundPath);
    }
    else if (on && ! highlighted)
    {
        // 0x26 of 255 is about 15%. The tint is skipped while the box is highlighted, because the
        // box then paints its own tint behind the row.
        g.setColour (colour.withAlpha ((juce::uint8) 0x26));
        g.fillPath (backgroundPath);
    }

    // A bypassed section's icon takes the label colour, so the hover alpha shows only on an
    // engaged one.
    g.setColour (on ? colour.withAlpha (iconAlpha) : Sve_GUI::labelColour);
    g.fillPath (drawnPath);
}

void FilterOnOffButton::paramValueChanged (int id, float value)
{
    // Ids outside the span from hpfBypassL to eq4ShelfEnableR are ignored before any further test.
    if (id < ParamIds::hpfBypassL || id > ParamIds::eq4ShelfEnableR)
        return;

    if (id == bypassId)
    {
        // dontSendNotification keeps the change from firing onClick and writing the bypass back.
        setToggleState (! switchIsOn (value), juce::dontSendNotification);
        return;
    }

    switch (id)
    {
        case ParamIds::hpfSlopeL:
        case ParamIds::hpfSlopeR:
        case ParamIds::hpfResonantEnableL:
        case ParamIds::hpfResonantEnableR:
            // The high-pass icon depends on two switches, so a change to either one reads both
            // afresh instead of using value.
            updateHighPassIcon();
            break;
        case ParamIds::eq1ShelfEnableL:
        case ParamIds::eq1ShelfEnableR:
            setFilterIcon (switchIsOn (value) ? FilterIconType::lowShelfIcon : FilterIconType::bellIcon);
            break;
        case ParamIds::eq4ShelfEnableL:
        case ParamIds::eq4ShelfEnableR:
            setFilterIcon (switchIsOn (value) ? FilterIconType::highShelfIcon : FilterIconType::bellIcon);
            break;
        default:
            return;
    }

    repaint();
}

void FilterOnOffButton::updateHighPassIcon()
{
    const int right = ParamData::isRightChannelSection (section) ? 1 : 0;
    // Reads this channel's pair: a slope that rounds to 1 with resonance off gives hpf24Icon, and
    // both on gives hpf24ResonantIcon.
    const bool slope24 = switchIsOn (paramsManager.getParamValue (ParamIds::onChannel (ParamIds::hpfSlopeL, right)));
    const bool resonant = switchIsOn (paramsManager.getParamValue (ParamIds::onChannel (ParamIds::hpfResonantEnableL, right)));

    if (resonant)
        setFilterIcon (slope24 ? FilterIconType::hpf24ResonantIcon : FilterIconType::hpf12ResonantIcon);
    else
        setFilterIcon (slope24 ? FilterIconType::hpf24Icon : FilterIconType::hpf12Icon);
}
