#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>

#include <support/Pixels.h>
#include <support/WindowPixels.h>

#include <gmock/gmock.h>

#include <functional>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
bool aMenuIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

/** Pixels of two pictures of the same size that differ by more than the rounding of two renderers. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! coloursNear (colourAt (a, x, y), colourAt (b, x, y), 8))
                ++n;

    return n;
}

/** Writes a picture to the temporary folder, for looking at it. */
void keepForLooking (const juce::Image& image, const juce::String& name)
{
    writePng (image, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + ".png"));
}

/** The whole editor in a window at the screen's top left, so window and screen coordinates agree; the display's
    real pointer moves over it and out of it, and JUCE hears the crossings as from a user's mouse. */
class HoverAfterMenu : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        movePointerTo (offWindow);
    }

    /** The editor, with the keyboard (an open menu stays open only while a window of the process has it) and every
        fade finished. */
    SolvaneAudioProcessorEditor& openWithFocus()
    {
        auto& e = open();
        EXPECT_TRUE (pumpUntil ([&] { return e.isShowing(); }));
        e.getPeer()->grabFocus();
        return e;
    }

    /** What the window shows once every fade of the handles and the corner has run its course. */
    juce::Image settledPicture()
    {
        clock.advance (1000.0);
        return windowPixels (*editor);
    }

    /** The pointer comes to c's centre and clicks there. */
    void clickWithPointer (juce::Component& c)
    {
        const auto p = centreOf (c);
        movePointerTo (p.roundToInt());
        mouse (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (c, p);
    }

    bool mouseOverEditor() { return (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverEditor); }

    const juce::Point<int> offWindow { 1700, 1000 };
};

struct MenuCase
{
    const char* name;
    std::function<juce::Component& (SolvaneAudioProcessorEditor&)> opener;
    bool needsAUnit;
};

// The pointer hovers the chart, a click opens a menu, the pointer leaves the window while the menu holds the mouse,
// and Escape closes the menu: the window then shows no hover (handles, resize corner, the button clicked), exactly
// as before the pointer came, and "MOUSE OVER EDITOR" went true once and false once.
TEST_F (HoverAfterMenu, LeavingTheWindowWhileAMenuIsOpenEndsTheHoverWhenItCloses)
{
    const MenuCase cases[] = {
        { "zoom menu", [] (auto& e) -> juce::Component& { return e.getMainView().getChartPanel().getZoomButton(); }, false },
        { "main menu", [] (auto& e) -> juce::Component& { return e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex); },
          false },
        { "device selector", [] (auto& e) -> juce::Component& { return e.getMainMenu().getUsbButton(); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (c.needsAUnit)
        {
            bus.plug (std::make_shared<SimulatedUnit> (1234));
            setNa (ParamData::shouldBeConnected, false);
            ASSERT_TRUE (waitForSerials (1));
        }

        auto& e = openWithFocus();
        const auto before = settledPicture();
        recorder.clear();

        const auto onChart = centreOf (e.getMainView().getChartPanel().getChartPanel()).roundToInt();
        movePointerTo (onChart);
        ASSERT_TRUE (mouseOverEditor());
        const auto hovered = settledPicture();
        ASSERT_GT (differingPixels (before, hovered), 0) << "the hover should show";

        clickWithPointer (c.opener (e));
        ASSERT_TRUE (pumpUntil (aMenuIsOpen));
        movePointerTo (offWindow);
        EXPECT_TRUE (aMenuIsOpen()) << "the menu should still be open";

        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([] { return ! aMenuIsOpen(); }));
        pumpPending();

        EXPECT_FALSE (mouseOverEditor());
        EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor), ElementsAre (juce::var (true), juce::var (false)));
        EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::popupMenuOpened), juce::var (false));

        const auto after = settledPicture();
        const auto differing = differingPixels (before, after);
        EXPECT_EQ (differing, 0) << "pixels still drawn as hovered";

        const auto name = juce::String ("hover-after-") + juce::String (c.name).replaceCharacter (' ', '-');
        keepForLooking (hovered, name + "-hovered");
        keepForLooking (after, name + "-closed");

        // Back over the window, the hover shows again.
        recorder.clear();
        movePointerTo (onChart);
        EXPECT_TRUE (mouseOverEditor());
        movePointerTo (offWindow);
        EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor), ElementsAre (juce::var (true), juce::var (false)));

        editor.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }
}

// Closing the menu with the pointer still over the window keeps the hover: nothing is written.
TEST_F (HoverAfterMenu, AMenuClosedWithThePointerInsideKeepsTheHover)
{
    auto& e = openWithFocus();
    movePointerTo (centreOf (e.getMainView().getChartPanel().getChartPanel()).roundToInt());
    ASSERT_TRUE (mouseOverEditor());

    for (auto* opener : { (juce::Component*) &e.getMainView().getChartPanel().getZoomButton(),
                          (juce::Component*) &e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex) })
    {
        SCOPED_TRACE (opener->getName());
        recorder.clear();
        clickWithPointer (*opener);
        ASSERT_TRUE (pumpUntil (aMenuIsOpen));
        movePointerTo (centreOf (e.getMainView().getHeaderPanel()).roundToInt());
        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([] { return ! aMenuIsOpen(); }));
        pumpPending();

        EXPECT_TRUE (mouseOverEditor());
        EXPECT_TRUE (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor).empty());
    }
}

// A filter box sets aside a leave heard while "PopupMenuOpened" is true, and takes it up when the flag clears and
// the pointer is gone; while the pointer is still over it, its hover stays.
TEST_F (HoverAfterMenu, AFilterBoxEndsItsHoverWhenTheZoomMenuClosesWithThePointerGone)
{
    for (const bool pointerComesBack : { false, true })
    {
        SCOPED_TRACE (pointerComesBack ? "pointer back over the box" : "pointer gone");
        FilterParamsBox box (manager, ParamData::eq2L);
        box.setBounds (0, 0, 139, 163);
        box.addToDesktop (0);
        box.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return box.isShowing(); }));
        recorder.clear();

        movePointerTo ({ 70, 100 });
        setNa (ParamData::popupMenuOpened, true);
        movePointerTo (offWindow);

        if (pointerComesBack)
            movePointerTo ({ 70, 100 });

        // the leave is set aside: only entries are written
        const std::vector<juce::var> entered (pointerComesBack ? 2u : 1u, juce::var ((int) ParamData::eq2L));
        EXPECT_EQ (recorder.nonAutomatableValuesWritten (ParamData::mouseOverFilter), entered);
        setNa (ParamData::popupMenuOpened, false);

        if (pointerComesBack)
            EXPECT_TRUE (box.isHighlighted());
        else
            EXPECT_FALSE (box.isHighlighted());

        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter),
                   pointerComesBack ? (int) ParamData::eq2L : (int) ParamData::noFilter);

        box.removeFromDesktop();
        movePointerTo (offWindow);
        setNa (ParamData::mouseOverFilter, (int) ParamData::noFilter);
    }
}
} // namespace
