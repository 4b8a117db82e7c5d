#include "ManualFrameClock.h"

#include "Pixels.h"
#include "WindowFixture.h"
#include "WindowPixels.h"

using namespace solvanor::test;

namespace
{
using FrameClockDisplayTest = WindowFixture;
} // namespace

// The production path: on a window, the default clock's attachment ticks on display frames, and one on a hand-moved
// clock stays silent.
TEST_F (FrameClockDisplayTest, OnAWindowOnlyTheDefaultClockTicksFromTheDisplay)
{
    ManualFrameClock manual;
    juce::Component view;
    view.setSize (50, 50);
    int displayTicks = 0;
    int manualTicks = 0;
    DisplayFrameAttachment fromDisplay (view, [&] (double) { ++displayTicks; });
    DisplayFrameAttachment fromManual (view, [&] (double) { ++manualTicks; }, manual);

    view.addToDesktop (0);
    view.setVisible (true);

    EXPECT_TRUE (pumpUntil ([&] { return displayTicks >= 3; }));
    EXPECT_EQ (manualTicks, 0);
    view.removeFromDesktop();
}

namespace
{
using WindowFixtureTest = WindowFixture;
} // namespace

// The fixture's purpose: on a bare Xvfb a document window and a popup menu open without an X error.
TEST_F (WindowFixtureTest, ADocumentWindowAndAPopupMenuOpen)
{
    juce::DocumentWindow window ("probe", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setSize (200, 100);
    window.setVisible (true);
    EXPECT_NE (window.getPeer(), nullptr);

    juce::PopupMenu menu;
    menu.addItem (1, "one");
    int result = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&window), [&] (int r) { result = r; });

    EXPECT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    EXPECT_TRUE (pumpUntil ([&] { return result == 0; }));
}

// A window given the keyboard right after it opened: the window system's focus-in has come through by then, so a
// text field that takes the keys afterwards keeps them (a focus-in handled later hands the focus back to the root),
// and a popup menu stays open.
TEST_F (WindowFixtureTest, AWindowGivenTheKeyboardKeepsItWhereItGoesNext)
{
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        juce::Component root;
        juce::TextEditor field;
        root.setWantsKeyboardFocus (true);
        root.setBounds (0, 0, 200, 100);
        field.setBounds (10, 10, 100, 24);
        root.addAndMakeVisible (field);
        root.addToDesktop (0);
        root.setVisible (true);

        ASSERT_TRUE (giveTheKeyboardTo (root));
        EXPECT_TRUE (root.getPeer()->isFocused());
        EXPECT_TRUE (juce::Process::isForegroundProcess());

        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));
        pumpUntil ([] { return false; }, 100);
        EXPECT_TRUE (field.hasKeyboardFocus (false)) << "the field lost the keys to a late focus-in";

        juce::PopupMenu menu;
        menu.addItem (1, "one");
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&root));
        ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        pumpUntil ([] { return false; }, 200);
        EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the menu closed by itself";

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        root.removeFromDesktop();
        pumpPending();
    }
}

namespace
{
using WindowPixelsTest = WindowFixture;

/** A window's content in one colour, which changes without a repaint of its own. */
struct Patch : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour { juce::Colours::red };
};
} // namespace

// What the window shows, not a fresh paint: pixels no repaint reached keep their old colour, and the pointer moved
// on the display reaches the component through JUCE's own dispatch.
TEST_F (WindowPixelsTest, ShowsWhatRepaintsReachedAndThePointerMoves)
{
    Patch patch;
    patch.setBounds (0, 0, 120, 80);
    patch.addToDesktop (0);
    patch.setVisible (true);
    patch.repaint();

    auto pixels = windowPixels (patch);
    ASSERT_EQ (pixels.getWidth(), 120);
    EXPECT_TRUE (pixelNear (pixels, 100, 60, juce::Colours::red, 0));

    patch.colour = juce::Colours::blue;
    patch.repaint (0, 0, 40, 40);
    pixels = windowPixels (patch);
    EXPECT_TRUE (pixelNear (pixels, 10, 10, juce::Colours::blue, 0));
    EXPECT_TRUE (pixelNear (pixels, 100, 60, juce::Colours::red, 0));

    movePointerTo ({ 500, 500 });
    EXPECT_FALSE (patch.isMouseOver());
    movePointerTo ({ 60, 40 });
    EXPECT_TRUE (patch.isMouseOver());
    movePointerTo ({ 500, 500 });
    EXPECT_FALSE (patch.isMouseOver());
    patch.removeFromDesktop();
}
