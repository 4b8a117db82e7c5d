#include "EditorOnDesktop.h"

#include <analyser/SveFftSettingsWindow.h>

#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <editor/FilterParamsBox.h>
#include <editor/ParamSlider.h>
#include <graph/ChartHandle.h>

#include <support/Pixels.h>
#include <support/WindowPixels.h>

#include <gmock/gmock.h>

#include <functional>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
bool aPopupMenuIsOpen()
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

/** Whether two window pictures show the same thing. A shape drawn at a fraction of a pixel comes out a few levels
    apart at a few edge pixels depending on where the repaint that drew it began (JUCE flattens its curves in the
    window's own pixels), and a loaded machine merges repaints differently; a hover or a press left drawn changes a
    whole handle, box or button. */
::testing::AssertionResult showTheSame (const juce::Image& a, const juce::Image& b)
{
    constexpr int edgePixels = 12;
    const auto n = differingPixels (a, b);

    if (n <= edgePixels)
        return ::testing::AssertionSuccess() << n << " pixels differ";

    return ::testing::AssertionFailure() << n << " pixels differ";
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
        EXPECT_TRUE (giveTheKeyboardTo (e));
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
        ASSERT_FALSE (showTheSame (before, hovered)) << "the hover should show";

        clickWithPointer (c.opener (e));
        ASSERT_TRUE (pumpUntil (aPopupMenuIsOpen));
        movePointerTo (offWindow);
        EXPECT_TRUE (aPopupMenuIsOpen()) << "the menu should still be open";

        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([] { return ! aPopupMenuIsOpen(); }));
        pumpPending();

        EXPECT_FALSE (mouseOverEditor());
        EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor), ElementsAre (juce::var (true), juce::var (false)));
        EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::popupMenuOpened), juce::var (false));

        const auto after = settledPicture();
        EXPECT_TRUE (showTheSame (before, after)) << "pixels still drawn as hovered";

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
        ASSERT_TRUE (pumpUntil (aPopupMenuIsOpen));
        movePointerTo (centreOf (e.getMainView().getHeaderPanel()).roundToInt());
        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([] { return ! aPopupMenuIsOpen(); }));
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

/** The editor is closed (the host closes its window) in the middle of what the pointer was doing over it. */
class HoverAfterClose : public HoverAfterMenu
{
protected:
    static constexpr int eq2Bypass = 23, eq2Frequency = 25, eq2Gain = 27;

    ChartPanel& chartOf (SolvaneAudioProcessorEditor& e) { return e.getMainView().getChartPanel().getChartPanel(); }
    ChartHandle& eq2 (SolvaneAudioProcessorEditor& e) { return *chartOf (e).findHandle (ParamData::eq2L); }

    /** A filter box of the left channel. */
    FilterParamsBox& box (SolvaneAudioProcessorEditor& e, int column)
    {
        return *e.getMainView().getParamsPanel().getBox (false, column);
    }

    /** A point of the chart surface in the window. */
    juce::Point<float> inWindow (SolvaneAudioProcessorEditor& e, juce::Point<float> onChart)
    {
        return e.getLocalPoint (&chartOf (e), onChart);
    }

    /** The display's pointer comes to a point of the chart surface. */
    void pointerOnChart (SolvaneAudioProcessorEditor& e, juce::Point<float> onChart)
    {
        movePointerTo (inWindow (e, onChart).roundToInt());
    }

    /** The pointer comes onto the EQ2 handle; returns its centre on the chart surface. */
    juce::Point<float> pointerOnEq2 (SolvaneAudioProcessorEditor& e)
    {
        const auto centre = eq2 (e).bounds.getCentre();
        pointerOnChart (e, centre);
        EXPECT_EQ (chartOf (e).getHoveredSection(), (int) ParamData::eq2L);
        return centre;
    }

    /** The pointer comes onto the EQ2 value box's gain field; returns its centre on the chart surface. */
    juce::Point<float> pointerOnEq2Gain (SolvaneAudioProcessorEditor& e)
    {
        pointerOnEq2 (e);
        auto& valueBox = *static_cast<ChartTextBox*> (eq2 (e).getValueBox());
        const auto p = valueBox.getField (1).getBounds().translated (valueBox.getX(), valueBox.getY()).toFloat().getCentre();
        pointerOnChart (e, p);
        EXPECT_TRUE (chartOf (e).isOverValueBox());
        return p;
    }

    /** Press at p (in the window), drag a little and hold past the audition delay. */
    void pressDragAndHold (SolvaneAudioProcessorEditor& e, juce::Point<float> p)
    {
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        time += 1000;
        mouse (e, p, down);
        mouse (e, p.translated (6.0f, -12.0f), down);
        clock.advance (250.0);
    }

    /** Wheel turns at p (in the window), close together: one burst. */
    void wheel (SolvaneAudioProcessorEditor& e, juce::Point<float> p)
    {
        for (int i = 0; i < 2; ++i)
        {
            time += 25;
            e.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, time,
                                           juce::MouseWheelDetails { 0.0f, 0.5f, false, false, false });
        }
    }

    juce::var na (int id) { return manager.getNonAutomatableParamValue (id); }

    /** A new editor, with the hover as a new instance has it, whatever the one before left. */
    SolvaneAudioProcessorEditor& openAsNew()
    {
        setNa (ParamData::mouseOverChart, false);
        setNa (ParamData::mouseOverFilter, (int) ParamData::noFilter);
        setNa (ParamData::mouseDragFilter, (int) ParamData::noFilter);
        return openWithFocus();
    }

    /** The main view (chart, filter boxes, header) as the window shows it, every fade done; the menu bar is left
        out, its undo buttons follow the history. */
    juce::Image mainViewPicture()
    {
        const auto area = editor->getLocalArea (&editor->getMainView(), editor->getMainView().getLocalBounds());
        return settledPicture().getClippedImage (area);
    }

    std::vector<float> values()
    {
        std::vector<float> v;
        for (int id = 0; id < manager.getNumParams(); ++id)
            v.push_back (manager.getParamValue (id));
        return v;
    }
};

struct CloseCase
{
    const char* name;
    // Leaves the pointer's action under way, asserting that it is.
    std::function<void (SolvaneAudioProcessorEditor&)> act;
};

// Whatever the pointer was doing when the window closed (hovering, holding, turning the wheel), the hover the editor
// wrote goes with it, each id cleared once; no gesture stays open and nothing is auditioned. A new editor opened with
// the pointer elsewhere looks exactly like one that was never touched, also once the pointer comes over it.
TEST_F (HoverAfterClose, ClosingTheEditorMidActionLeavesNothingHoveredPressedOrOpen)
{
    const CloseCase cases[] = {
        { "EQ2 handle hovered", [this] (auto& e)
          {
              pointerOnEq2 (e);
              EXPECT_TRUE (eq2 (e).getValueBox()->isVisible());
          } },
        { "EQ2 value box hovered", [this] (auto& e) { pointerOnEq2Gain (e); } },
        { "EQ3 filter box hovered", [this] (auto& e)
          {
              movePointerTo (centreOf (box (e, 3)).roundToInt());
              EXPECT_TRUE (box (e, 3).isHighlighted());
          } },
        { "EQ2 handle held", [this] (auto& e)
          {
              pressDragAndHold (e, inWindow (e, pointerOnEq2 (e)));
              EXPECT_EQ (manager.getGestureCount (eq2Frequency), 1);
              EXPECT_EQ ((int) na (ParamData::filterAuditionLeft), (int) ParamData::eq2Audition);
          } },
        { "EQ2 gain field held", [this] (auto& e)
          {
              pressDragAndHold (e, inWindow (e, pointerOnEq2Gain (e)));
              EXPECT_EQ ((int) na (ParamData::filterAuditionLeft), (int) ParamData::eq2Audition);
          } },
        { "wheel on the EQ2 gain field", [this] (auto& e)
          {
              wheel (e, inWindow (e, pointerOnEq2Gain (e)));
              EXPECT_TRUE (chartOf (e).isWheelGestureActive());
          } },
        { "wheel on the EQ2 handle", [this] (auto& e)
          {
              wheel (e, inWindow (e, pointerOnEq2 (e)));
              EXPECT_TRUE (eq2 (e).handleWheelBracket->isActive());
          } },
        { "EQ2 filter box slider held", [this] (auto& e)
          {
              const auto p = centreOf (*box (e, 2).getSlider (0));
              movePointerTo (p.roundToInt());
              pressDragAndHold (e, p);
              EXPECT_EQ (manager.getGestureCount (eq2Frequency), 1);
          } },
    };

    // An engaged section with a curve shows its hover and its press; holding a handle auditions it.
    manager.setParamValue (nullptr, eq2Bypass, 0.0f);
    manager.setParamValue (nullptr, eq2Gain, 6.0f);
    setNa (ParamData::auditingOption, true);

    // An editor never touched, with the pointer elsewhere and then over its header.
    const auto overHeader = centreOf (openWithFocus().getMainView().getHeaderPanel()).roundToInt();
    const auto untouched = mainViewPicture();
    movePointerTo (overHeader);
    const auto untouchedPointerIn = mainViewPicture();
    movePointerTo (offWindow);
    editor.reset();
    const auto before = values();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openAsNew();
        c.act (e);
        const bool wasOverChart = (bool) na (ParamData::mouseOverChart);
        ASSERT_NE ((int) na (ParamData::mouseOverFilter), (int) ParamData::noFilter);

        recorder.clear();
        editor.reset();

        EXPECT_EQ (na (ParamData::mouseOverChart), juce::var (false));
        EXPECT_EQ ((int) na (ParamData::mouseOverFilter), (int) ParamData::noFilter);
        EXPECT_EQ (recorder.nonAutomatableValuesWritten (ParamData::mouseOverChart).size(), wasOverChart ? 1u : 0u);
        EXPECT_EQ (recorder.nonAutomatableValuesWritten (ParamData::mouseOverFilter).size(), 1u);
        for (int id = 0; id < manager.getNumParams(); ++id)
            EXPECT_EQ (manager.getGestureCount (id), 0) << "gesture open on " << id;
        EXPECT_EQ ((int) na (ParamData::filterAuditionLeft), 0);
        EXPECT_EQ ((int) na (ParamData::filterAuditionRight), 0);

        // The values go back to where they were (as a host's automation might put them) and the next window opens
        // with the pointer elsewhere.
        pumpPending();
        movePointerTo (offWindow);
        juce::ModifierKeys::currentModifiers = {};
        const auto after = values();
        for (int id = 0; id < manager.getNumParams(); ++id)
            if (after[(size_t) id] != before[(size_t) id])
                manager.setParamValue (nullptr, id, before[(size_t) id]);
        pumpPending();

        openWithFocus();
        EXPECT_EQ ((int) na (ParamData::mouseDragFilter), (int) ParamData::noFilter) << "pressed in the editor that went";
        const auto reopened = mainViewPicture();
        EXPECT_TRUE (showTheSame (untouched, reopened)) << "pixels drawn as hovered or pressed";
        movePointerTo (overHeader);
        const auto reopenedPointerIn = mainViewPicture();
        EXPECT_TRUE (showTheSame (untouchedPointerIn, reopenedPointerIn)) << "with the pointer over the header";

        const auto name = juce::String ("closed-mid-") + juce::String (c.name).replaceCharacter (' ', '-');
        keepForLooking (reopened, name + "-reopened");
        keepForLooking (reopenedPointerIn, name + "-reopened-pointer-in");

        movePointerTo (offWindow);
        editor.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }

    keepForLooking (untouched, "closed-mid-untouched");
}
} // namespace

namespace
{
// A value field's text editor on the chart holds back the chart's leave while it is open. Closed with Return, with
// Escape or by a click elsewhere once the pointer has gone from the chart, the chart takes the leave up then, once:
// nothing on it stays hovered, and hovering another filter box afterwards shows no value box on the chart, exactly
// as after a leave with no editor open. Closed with the pointer still on the chart, it writes no hover at all.
TEST_F (HoverAfterClose, AValueFieldsEditorClosedWithThePointerOffTheChartEndsItsHoverOnce)
{
    const auto returnKey = [this] (SolvaneAudioProcessorEditor& e) { EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::returnKey))); };
    const auto escapeKey = [this] (SolvaneAudioProcessorEditor& e) { EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::escapeKey))); };

    struct Case
    {
        const char* name;
        bool pointerLeaves; // down onto the EQ3 filter box, under the chart, while the editor is open
        std::function<void (SolvaneAudioProcessorEditor&)> close;
    };

    // The first case makes the picture the others must show: the leave heard as the pointer goes, no editor open.
    const Case cases[] = {
        { "Return, the pointer still on the chart", false, returnKey },
        { "Escape, the pointer still on the chart", false, escapeKey },
        { "Return, the pointer on a filter box", true, returnKey },
        { "Escape, the pointer on a filter box", true, escapeKey },
        { "a click on the header", true,
          [this] (SolvaneAudioProcessorEditor& e) { clickWithPointer (e.getMainView().getHeaderPanel()); } },
    };

    manager.setParamValue (nullptr, eq2Bypass, 0.0f);
    manager.setParamValue (nullptr, eq2Gain, 6.0f);
    juce::Image leftTheChart;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openAsNew();
        auto& chart = chartOf (e);
        auto& field = static_cast<ChartTextBox*> (eq2 (e).getValueBox())->getField (1);
        ASSERT_EQ (box (e, 3).getSection(), (int) ParamData::eq3L);
        ASSERT_EQ (box (e, 4).getSection(), (int) ParamData::eq4L);

        // A double-click on EQ2's gain field opens its editor.
        const auto p = inWindow (e, pointerOnEq2Gain (e));
        time += 1000;
        for (int i = 0; i < 2; ++i)
        {
            mouse (e, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            mouse (e, p);
        }
        ASSERT_TRUE (field.isBeingEdited());

        if (c.pointerLeaves)
            movePointerTo (centreOf (box (e, 3)).roundToInt());
        EXPECT_TRUE ((bool) na (ParamData::mouseOverChart)) << "held back while the editor is open";

        recorder.clear();
        c.close (e);
        pumpPending(); // the editor takes its keys on its next message
        ASSERT_FALSE (field.isBeingEdited());

        const auto chartWrites = recorder.nonAutomatableValuesWritten (ParamData::mouseOverChart);
        const auto filterWrites = recorder.nonAutomatableValuesWritten (ParamData::mouseOverFilter);
        if (c.pointerLeaves)
        {
            EXPECT_EQ (na (ParamData::mouseOverChart), juce::var (false));
            EXPECT_THAT (chartWrites, ElementsAre (juce::var (false)));
            ASSERT_FALSE (filterWrites.empty());
            EXPECT_EQ ((int) filterWrites.front(), (int) ParamData::noFilter) << "the chart's hover ends first";
            EXPECT_EQ (chart.getHoveredSection(), ChartPanel::noSection);
            EXPECT_FALSE (eq2 (e).getValueBox()->isVisible());
        }
        else
        {
            EXPECT_TRUE (chartWrites.empty());
            EXPECT_TRUE (filterWrites.empty());
            EXPECT_EQ ((int) na (ParamData::mouseOverFilter), (int) ParamData::eq2L);
            EXPECT_TRUE (eq2 (e).getValueBox()->isVisible());
        }

        // On to the EQ4 filter box: it is lit, and no value box shows on the chart.
        movePointerTo (centreOf (box (e, 4)).roundToInt());
        EXPECT_EQ ((int) na (ParamData::mouseOverFilter), (int) ParamData::eq4L);
        EXPECT_EQ (na (ParamData::mouseOverChart), juce::var (false));
        for (int section : { (int) ParamData::eq2L, (int) ParamData::eq3L, (int) ParamData::eq4L })
            EXPECT_FALSE (chart.findHandle (section)->getValueBox()->isVisible()) << "value box of section " << section;

        const auto picture = mainViewPicture();
        if (! leftTheChart.isValid())
            leftTheChart = picture;
        else
            EXPECT_TRUE (showTheSame (leftTheChart, picture)) << "pixels drawn as hovered";

        keepForLooking (picture, juce::String ("value-editor-closed-") + juce::String (c.name).replaceCharacter (' ', '-').removeCharacters (","));

        movePointerTo (offWindow);
        editor.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }
}

/** The analyser settings window, centred on the editor, lies in front of it: a window of the process over part of
    the editor's own bounds. */
using HoverAcrossWindows = HoverAfterMenu;

// The pointer goes from the editor onto the settings window in front of it, then off both: the editor hears its
// last exit at a place within its bounds and nothing after, yet it no longer counts as hovered, and once the pointer
// is gone the window shows no hover. Back over the editor, the hover shows again.
TEST_F (HoverAcrossWindows, ThePointerGoingOntoTheSettingsWindowInFrontLeavesTheEditor)
{
    auto& e = openWithFocus();
    const auto before = settledPicture();

    click (e.getMainMenu().getAnalyserSettingsButton());
    auto* settings = e.getMainMenu().getFftSettingsWindow();
    ASSERT_NE (settings, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return settings->isShowing(); }));
    const auto inFront = settings->getScreenBounds();
    ASSERT_TRUE (e.getScreenBounds().contains (inFront.getCentre()))
        << "the settings window " << inFront.toString() << " should lie over the editor " << e.getScreenBounds().toString();

    // over the chart, clear of the settings window
    const auto onChart = e.getLocalPoint (&e.getMainView().getChartPanel().getChartPanel(), juce::Point<int> (30, 30));
    ASSERT_FALSE (inFront.contains (onChart));
    movePointerTo (onChart);
    ASSERT_TRUE (mouseOverEditor());
    recorder.clear();

    movePointerTo (inFront.getCentre());
    EXPECT_FALSE (mouseOverEditor()) << "the pointer is over the settings window";

    movePointerTo (offWindow);
    EXPECT_FALSE (mouseOverEditor()) << "the pointer is off both windows";
    EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor), ElementsAre (juce::var (false)));

    // the settings window, closed, no longer covers the picture
    settings->closeButtonPressed();
    pumpPending();
    const auto after = settledPicture();
    EXPECT_TRUE (showTheSame (before, after)) << "pixels still drawn as hovered";
    keepForLooking (after, "hover-after-settings-window");

    recorder.clear();
    movePointerTo (onChart);
    EXPECT_TRUE (mouseOverEditor());
    movePointerTo (offWindow);
    EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::mouseOverEditor), ElementsAre (juce::var (true), juce::var (false)));
}
} // namespace
