/*
 * Draws the popup menus and text buttons that use TDPopupMenu_LAF. Button colours come from small
 * { off, on } tables, chosen by press, hover and toggle state. A menu item runs left to right: a
 * tick column one capped font height wide, an optional icon, the text, then the submenu arrow and
 * the shortcut on the right. The font is capped at item height / 1.3 both here and in
 * getIdealPopupMenuItemSize, so measured and drawn items agree. The background gradient reads
 * itemCount, which the owner sets.
 */
#include "TDPopupMenu_LAF.h"

#include "Sve_GUI.h"

namespace
{
// Full-strength item text, used for highlighted, ticked and section-header text; the dimmer item
// states below keep its RGB and lower only the alpha.
const juce::Colour itemTextColour { 0xffa0a0a0 };

/** Pick from a state table laid out as { off, on } for down, highlighted and neither. */
juce::Colour byButtonState (const juce::Button& button, bool highlighted, bool down,
                            const juce::uint32 (&table)[3][2])
{
    // Down takes precedence over highlighted, so a button pressed while hovered reads row 0, and
    // its toggle state picks the column: a pressed toggled-on button reads table[0][1].
    const int row = down ? 0 : (highlighted ? 1 : 2);
    return juce::Colour (table[row][button.getToggleState() ? 1 : 0]);
}

bool hasSubMenu (const juce::PopupMenu::Item& item)
{
    // An item with a non-zero ID shows an arrow only if its submenu holds items; an ID of 0 shows
    // the arrow even for an empty submenu.
    return item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);
}
} // namespace

TDPopupMenu_LAF::TDPopupMenu_LAF()
    : font (Sve_GUI::td_latoFont().withHeight (17.5f))
{
}

TDPopupMenu_LAF::~TDPopupMenu_LAF() = default;

juce::Path TDPopupMenu_LAF::getTickShape (float height)
{
    juce::Path p;
    // The box is offset by the radius 3.125 so the circle is centred; for a 23-high item it spans
    // 8.375 to 14.625.
    p.addEllipse (height / 2.0f - 3.125f, height / 2.0f - 3.125f, 6.25f, 6.25f);
    return p;
}

void TDPopupMenu_LAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Rows are down, highlighted, neither; columns are toggle off, on. The down and highlighted
    // rows hold the same two values swapped, so a pressed off button matches a hovered on one.
    static const juce::uint32 fills[3][2] = { { 0x52414141, 0x47414141 },
                                              { 0x47414141, 0x52414141 },
                                              { 0x2e414141, 0x3d414141 } };

    g.setColour (byButtonState (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, fills));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 3.0f);
}

juce::Font TDPopupMenu_LAF::getTextButtonFont (juce::TextButton&, int)
{
    return font;
}

void TDPopupMenu_LAF::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    static const juce::uint32 texts[3][2] = { { 0xffa0a0a0, 0x80a0a0a0 },
                                              { 0x80a0a0a0, 0xffa0a0a0 },
                                              { 0x40a0a0a0, 0xbfa0a0a0 } };

    g.setColour (byButtonState (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, texts));
    g.setFont (font);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (2),
                      juce::Justification::centred, 1);
}

void TDPopupMenu_LAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    // Below five items the gradient runs beyond the menu by a fifth of its height per missing item.
    const auto stretch = itemCount < 5 ? (float) (5 - itemCount) * h / 5.0f : 0.0f;

    // The grey shows only in the half-pixel margin the gradient rectangle leaves at each edge,
    // which gives the menu a faint outline, since getPopupMenuBorderSize is 0.
    g.fillAll (juce::Colour (0xff444444));
    // Example: itemCount 3 and height 100 give stretch 40, so the gradient runs from y -40 to 140
    // and the menu shows only its middle. An itemCount of 0 stretches by a full height.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff181d24), 0.0f, -stretch,
                                             juce::Colour (0xff0c0d10), 0.0f, h + stretch, false));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f));
}

void TDPopupMenu_LAF::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                          const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

void TDPopupMenu_LAF::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    bool isHighlighted, const juce::PopupMenu::Item& item,
                                                    const juce::PopupMenu::Options&)
{
    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked,
                       hasSubMenu (item), item.text, item.shortcutKeyDescription, item.image.get(), nullptr);
}

void TDPopupMenu_LAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenuArrow, const juce::String& text,
                                         const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                         const juce::Colour*)
{
    if (isSeparator)
    {
        // Separators are inset 18 on each side and drawn as a 1-pixel line just above the middle:
        // for a 10-high separator the offset is roundToInt (4.375) = 4.
        auto r = area.reduced (18, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.625f));
        g.setColour (juce::Colour (0x26a0a0a0));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    juce::Colour colour;

    // Only an enabled item gets the hover overlay; disabled items keep their dim text even when
    // highlighted, and enabled ones are dimmed unless ticked or highlighted.
    if (isActive && isHighlighted)
    {
        g.setColour (juce::Colour (0x08ffffff));
        g.fillRect (area);
        colour = itemTextColour;
    }
    else if (isActive)
    {
        colour = isTicked ? itemTextColour : juce::Colour (0xbfa0a0a0);
    }
    else
    {
        colour = juce::Colour (0x80a0a0a0);
    }

    const int itemHeight = juce::jmax (0, area.getHeight());
    auto r = area.reduced (juce::jmin (6, area.getWidth() / 20), 0);

    auto itemFont = getPopupMenuFont();
    // The font may fill at most 1/1.3 of the item: a 20-high item caps it at about 15.4, while at
    // 23 the 17.5 font fits unchanged.
    const float maxFontHeight = (float) itemHeight / 1.3f;

    if (itemFont.getHeight() > maxFontHeight)
        itemFont.setHeight (maxFontHeight);

    g.setFont (itemFont);
    r.removeFromLeft (juce::roundToInt (maxFontHeight));

    if (icon != nullptr)
    {
        const auto iconBounds = icon->getDrawableBounds();
        const bool fullOpacity = isHighlighted || isTicked;

        if (! fullOpacity)
            colour = juce::Colour (0x59a0a0a0);

        icon->drawWithin (g, { 6.0f, ((float) itemHeight - iconBounds.getHeight()) * 0.5f,
                               iconBounds.getWidth(), iconBounds.getHeight() },
                          juce::RectanglePlacement::centred, fullOpacity ? 1.0f : 0.35f);

        r.removeFromLeft (juce::jmin (4, r.getWidth()));
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }

    g.setColour (colour);

    // With an icon, the icon's full opacity stands in for the tick, so no dot is drawn.
    if (icon == nullptr && isTicked)
        g.fillPath (getTickShape ((float) itemHeight));

    if (hasSubMenuArrow)
    {
        // The arrow is sized from the uncapped menu font and its width is clamped to what is left
        // of r; the chevron is 0.6 of its height deep, so arrowH 8 puts the tip at x + 4.8.
        const float arrowH = 0.5f * getPopupMenuFont().getAscent();
        const int arrowW = juce::jmin ((int) arrowH, r.getWidth());
        const float x = (float) (r.getRight() - arrowW);
        const float halfH = (float) (area.getY() + itemHeight / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + 0.6f * arrowH, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);

        g.strokePath (arrow, juce::PathStrokeType (1.25f, juce::PathStrokeType::mitered,
                                                   juce::PathStrokeType::butt));
        r.removeFromRight (arrowW);
    }

    r.removeFromRight (juce::jmin (4, r.getWidth()));
    g.drawFittedText (text, r.getX(), area.getY(), r.getWidth(), itemHeight,
                      juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = itemFont;
        // The shortcut shares the text's box, right-aligned, at three quarters of the capped
        // height and 95% width: 17.5 becomes 13.125.
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText,
                    juce::Rectangle<float> ((float) r.getX(), (float) area.getY(), (float) r.getWidth(), (float) itemHeight),
                    juce::Justification::centredRight, true);
    }
}

void TDPopupMenu_LAF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                  const juce::String& sectionName)
{
    // Passing a number resizes the font the context currently holds rather than selecting the
    // member font; the header sits in the top 80% of the area, bottom-left, 15 in from the left.
    g.setFont (18.75f);
    g.setColour (itemTextColour);
    g.drawFittedText (sectionName, area.getX() + 15, area.getY(), area.getWidth() - 20,
                      (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

juce::Font TDPopupMenu_LAF::getPopupMenuFont()
{
    return font;
}

void TDPopupMenu_LAF::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                 int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // A separator asks for 50 wide and a tenth of the standard height, or 10 when there is
        // none: a standard height of 30 gives 3.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    auto itemFont = font;

    // A positive standard height fixes the item height and caps the measuring font as
    // drawPopupMenuItem does; otherwise the height is the font's times 1.3, so 17.5 gives
    // roundToInt (22.75) = 23.
    if (standardMenuItemHeight > 0)
    {
        if (itemFont.getHeight() > (float) standardMenuItemHeight / 1.3f)
            itemFont.setHeight ((float) standardMenuItemHeight / 1.3f);

        idealHeight = standardMenuItemHeight;
    }
    else
    {
        idealHeight = juce::roundToInt (itemFont.getHeight() * 1.3f);
    }

    // Two item heights of extra width leave room for the tick column, the insets and the arrow:
    // text 80.2 wide at height 23 gives 81 + 46 = 127.
    idealWidth = (int) std::ceil (itemFont.getStringWidthFloat (text)) + idealHeight * 2;
}

void TDPopupMenu_LAF::preparePopupMenuWindow (juce::Component&)
{
}

int TDPopupMenu_LAF::getPopupMenuBorderSize()
{
    return 0;
}
