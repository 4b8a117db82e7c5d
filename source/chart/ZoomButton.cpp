/*
 * Draws the scale button from two paths built in resized, shows a two-item menu on click, and
 * turns the menu's result into a "GRAPH SCALE" write. The label and zoomIndex change only in
 * nonAutomatableParamValueChanged, so the button shows the parameter's value rather than its own
 * last choice. menuOpen and "PopupMenuOpened" are set together when the menu opens, and cleared
 * together in menuClosed or the destructor. The PopupMenu object outlives its window until the
 * next click or destruction, and releasePopupMenu detaches its look-and-feel before freeing it.
 */
#include "ZoomButton.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/PointerPresence.h"
#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/TdPathHelpers.h"
#include "params/ParamData.h"

ZoomButton::ZoomButton (SolvaneParamsManager& params)
    : juce::Button ("Zoom Button"), paramsManager (params)
{
    onClick = [this] { openZoomSelector(); };
}

ZoomButton::~ZoomButton()
{
    if (menuOpen)
    {
        // The menu's result will find this button gone and write nothing: clear the flag here.
        menuOpen = false;
        menuLookAndFeel.itemCount = 0;
        menuWindows.closeAll();
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::popupMenuOpened, false);
    }

    // Members are destroyed in reverse order, so menuLookAndFeel would go before popupMenu; the
    // menu is let go of here first, while the look it points at still exists.
    releasePopupMenu();
}

void ZoomButton::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    setState (buttonOver);
    repaint();
}

void ZoomButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    setState (buttonNormal);
    repaint();
}

void ZoomButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (0.0f, 0.0f, w, h, 3.75f, 3.75f, true, true, true, true);

    labelPath.clear();
    td_path_helpers::addTextToPath (labelPath, Sve_GUI::td_latoFont().withHeight (15.0f), label, 0.0f, 0.0f, w, h,
                                    juce::Justification::centred);
    repaint();
}

void ZoomButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (isHovered ? hoverBackgroundColour : backgroundColour);
    g.fillPath (backgroundPath);
    g.setColour (GuiColours::labelColour);
    g.fillPath (labelPath);
}

void ZoomButton::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::graphScale)
        return;

    const auto wide = value == juce::var (0);
    zoomIndex = wide ? 0 : 1;
    label = wide ? "-15" : "-6";

    // Before the first layout the bounds are empty, and the first resized builds the label path
    // from the label set here.
    if (! getLocalBounds().isEmpty())
        resized();
}

void ZoomButton::openZoomSelector()
{
    // The previous click's menu is dropped only now, so getPopupMenu keeps returning it after its
    // window has closed.
    releasePopupMenu();
    menuOpen = true;
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::popupMenuOpened, true);

    const juce::String plusMinus (juce::CharPointer_UTF8 ("\xc2\xb1"));
    popupMenu = std::make_unique<juce::PopupMenu>();
    // The tick marks the current scale: zoomIndex 1 ticks ±6dB and zoomIndex 0 ticks ±15dB.
    popupMenu->addItem (narrowScaleItem, plusMinus + "6dB", true, zoomIndex > 0);
    popupMenu->addItem (wideScaleItem, plusMinus + "15dB", true, zoomIndex <= 0);

    menuLookAndFeel.itemCount = 2;
    popupMenu->setLookAndFeel (&menuLookAndFeel);

    // The result callback may run after this button is destroyed; through the SafePointer it then
    // skips menuClosed.
    juce::Component::SafePointer<ZoomButton> safe (this);
    menuWindows.show (*popupMenu, juce::PopupMenu::Options()
                                  .withStandardItemHeight (30)
                                  .withParentComponent (getParentComponent())
                                  .withTargetComponent (this),
                              [safe] (int result)
                              {
                                  if (safe != nullptr)
                                      safe->menuClosed (result);
                              });

    // the menu joined the parent's always-on-top children: stay in front of it
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

void ZoomButton::menuClosed (int result)
{
    // Any other result, such as a dismissal with no item picked, leaves the scale unchanged but
    // still clears the open state below.
    if (result == wideScaleItem)
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 0);
    else if (result == narrowScaleItem)
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 1);

    menuLookAndFeel.itemCount = 0;
    menuOpen = false;

    // The open menu held the mouse, and the pointer's leaving this button went unheard.
    if (isHovered && PointerPresence::hasLeft (*this))
    {
        isHovered = false;
        setState (buttonNormal);
        repaint();
    }

    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::popupMenuOpened, false);
}

void ZoomButton::releasePopupMenu()
{
    if (popupMenu == nullptr)
        return;

    // Detaching first means the freed menu is never left holding a pointer to menuLookAndFeel.
    popupMenu->setLookAndFeel (nullptr);
    popupMenu.reset();
}
