/*
 * Tests SyntheticMouse, pressKey and findTarget on MouseLog, a component that writes each mouse
 * callback as a text line: position, click count, buttons, keys, whether the event counts as
 * dragged, and whether ModifierKeys::currentModifiers differs from the event's mods. Each test
 * drives a fresh MouseLog or a real juce::TextButton, then compares the lines or counters with the
 * expected order. The key and hit-test tests build parent and child MouseLogs and check which
 * component answers.
 */
#include "SyntheticMouse.h"

#include "MessageFixture.h"

#include <gmock/gmock.h>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
/** Logs every mouse callback with what a view would read from the event. */
class MouseLog : public juce::Component
{
public:
    MouseLog() { setSize (100, 50); }

    void log (const char* what, const juce::MouseEvent& e)
    {
        juce::String s;
        // A command click at 10,20 is logged as "down 10,20 c1 L cmd" and then "up 10,20 c1 L
        // cmd".
        s << what << " " << e.position.x << "," << e.position.y << " c" << e.getNumberOfClicks();

        if (e.mods.isLeftButtonDown()) s << " L";
        if (e.mods.isRightButtonDown()) s << " R";
        if (e.mods.isCommandDown()) s << " cmd";
        if (e.mods.isShiftDown()) s << " shift";
        if (e.mouseWasDraggedSinceMouseDown()) s << " dragged";
        // No expected line carries this tag, so every test also checks that currentModifiers
        // equals the event's mods while the event is delivered.
        if (juce::ModifierKeys::currentModifiers != e.mods) s << " current-differs";

        lines.push_back (s.toStdString());
        // Both fields keep only the last event's values, so after a whole gesture they show what
        // the up event carried.
        downAt = e.mouseDownPosition;
        eventComponent = e.eventComponent;
    }

    void mouseEnter (const juce::MouseEvent& e) override { log ("enter", e); }
    void mouseExit (const juce::MouseEvent& e) override { log ("exit", e); }
    void mouseMove (const juce::MouseEvent& e) override { log ("move", e); }
    void mouseDown (const juce::MouseEvent& e) override { log ("down", e); }
    void mouseDrag (const juce::MouseEvent& e) override { log ("drag", e); }
    void mouseUp (const juce::MouseEvent& e) override { log ("up", e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { log ("double", e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override
    {
        log ("wheel", e);
        wheelDelta = w.deltaY;
    }

    bool keyPressed (const juce::KeyPress& k) override
    {
        keys.push_back (k.getTextDescription().toStdString());
        // Returning false lets pressKey pass the key on to the parent; returning true stops it
        // here.
        return takesKeys;
    }

    std::vector<std::string> lines;
    std::vector<std::string> keys;
    juce::Point<float> downAt;
    juce::Component* eventComponent = nullptr;
    float wheelDelta = 0.0f;
    bool takesKeys = false;
};

using SyntheticMouseTest = MessageFixture;
} // namespace

TEST_F (SyntheticMouseTest, AClickIsDownThenUpWithTheButtonOnBoth)
{
    MouseLog target;
    SyntheticMouse mouse (target);

    mouse.click ({ 10, 20 }, juce::ModifierKeys::commandModifier);

    // L shows on the up as well, because the pressed button stays in the event's mods until the
    // release has been delivered.
    EXPECT_THAT (target.lines, ElementsAre ("down 10,20 c1 L cmd", "up 10,20 c1 L cmd"));
    EXPECT_EQ (target.eventComponent, &target);
    EXPECT_EQ (juce::ModifierKeys::currentModifiers, juce::ModifierKeys()) << "restored after the event";
}

TEST_F (SyntheticMouseTest, ADragKeepsItsPressPointAndCountsAsDraggedPastFourPixels)
{
    MouseLog target;
    SyntheticMouse mouse (target);

    mouse.down ({ 10, 10 }, juce::ModifierKeys::rightButtonModifier);
    // 12,10 is 2 pixels from the press, under the drag threshold, so it is not yet "dragged";
    // 40,10 is 30 pixels away, so it is. R comes from the press even though these calls give no
    // button.
    mouse.drag ({ 12, 10 });
    mouse.drag ({ 40, 10 }, juce::ModifierKeys::shiftModifier);
    mouse.up ({ 40, 10 });

    EXPECT_THAT (target.lines, ElementsAre ("down 10,10 c1 R", "drag 12,10 c1 R", "drag 40,10 c1 R shift dragged",
                                            "up 40,10 c1 R dragged"));
    // Read after the up, the press point is still 10,10, not the last drag position.
    EXPECT_EQ (target.downAt, juce::Point<float> (10, 10));
}

TEST_F (SyntheticMouseTest, ADoubleClickArrivesAfterTheSecondRelease)
{
    MouseLog target;
    SyntheticMouse mouse (target);

    mouse.doubleClick ({ 5, 5 });

    // The second press and release count 2 clicks, and mouseDoubleClick follows the second
    // release.
    EXPECT_THAT (target.lines, ElementsAre ("down 5,5 c1 L", "up 5,5 c1 L", "down 5,5 c2 L", "up 5,5 c2 L", "double 5,5 c2 L"));
}

TEST_F (SyntheticMouseTest, HoverAndWheelCarryNoButton)
{
    MouseLog target;
    SyntheticMouse mouse (target);

    mouse.enter ({ 1, 1 });
    mouse.move ({ 2, 2 });
    mouse.wheel ({ 2, 2 }, 0.25f, juce::ModifierKeys::commandModifier);
    // 200,2 is outside the 100-wide component, yet the exit still arrives, because events go
    // straight to the callbacks.
    mouse.exit ({ 200, 2 });

    EXPECT_THAT (target.lines, ElementsAre ("enter 1,1 c1", "move 2,2 c1", "wheel 2,2 c1 cmd", "exit 200,2 c1"));
    EXPECT_FLOAT_EQ (target.wheelDelta, 0.25f);
}

TEST_F (SyntheticMouseTest, AButtonClickedAsDownThenUpFiresOnce)
{
    juce::TextButton button ("b");
    button.setSize (40, 20);
    button.setVisible (true); // a button ignores the mouse while it is not visible
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    SyntheticMouse mouse (button);

    mouse.click ({ 20, 10 });

    EXPECT_EQ (clicks, 1);
}

TEST_F (SyntheticMouseTest, ExtraListenersHearTheSameEvents)
{
    MouseLog target;
    MouseLog parentListener;
    SyntheticMouse mouse (target);
    mouse.alsoDeliverTo (parentListener);

    mouse.click ({ 3, 4 });

    EXPECT_EQ (parentListener.lines, target.lines);
    // The extra listener sees the target as eventComponent, not itself.
    EXPECT_EQ (parentListener.eventComponent, &target);
}

TEST_F (SyntheticMouseTest, AKeyGoesUpTheParentsUntilOneTakesIt)
{
    MouseLog parent;
    MouseLog child;
    parent.addChildComponent (child);
    parent.takesKeys = true;

    // The child declines the key and the parent takes it, so each logs it once and pressKey
    // returns true.
    EXPECT_TRUE (pressKey (child, juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (child.keys.size(), 1u);
    EXPECT_EQ (parent.keys.size(), 1u);

    parent.takesKeys = false;
    EXPECT_FALSE (pressKey (child, juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (SyntheticMouseTest, FindsWhereAPointerLandsInAParent)
{
    MouseLog parent;
    parent.setSize (200, 100);
    parent.setVisible (true);
    MouseLog child;
    parent.addAndMakeVisible (child);
    child.setBounds (50, 20, 100, 50);

    const auto inside = findTarget (parent, { 60, 30 });
    EXPECT_EQ (inside.component, &child);
    // The child starts at 50,20, so 60,30 becomes 10,10 in its coordinates.
    EXPECT_EQ (inside.position, juce::Point<float> (10, 10));

    EXPECT_EQ (findTarget (parent, { 5, 5 }).component, &parent);
    // 500 is past the parent's width of 200, so no component is found.
    EXPECT_EQ (findTarget (parent, { 500, 5 }).component, nullptr);

    child.setVisible (false);
    // A hidden child is skipped, so the same point lands on the parent.
    EXPECT_EQ (findTarget (parent, { 60, 30 }).component, &parent);
}
