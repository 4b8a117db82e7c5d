// The editor's size rule as a table, without a display: every size a host, a window manager or the user's drag gives,
// the scale chosen and shown after it, and the answer.

#include <editor/EditorSizeRule.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Format = EditorSizeRule::Format;
using Size = juce::Point<int>;

// 1080 / 590 and 1080 / 680: the largest scales a 1920 x 1080 screen holds with the bar closed and open.
constexpr float roomClosed = 1080.0f / 590.0f;
// With these bases roomClosed is about 1.8305 and roomOpen about 1.588. The tables write those
// decimals as the expected shown scale wherever the screen caps a case, and 1.8305 × 1000 rounds
// to the 1831 of the 1831 x 1080 answers.
constexpr float roomOpen = 1080.0f / 680.0f;

// What the window manager says of the standalone window.
constexpr EditorSizeRule::WindowState normal {};
// The three flags are positional. The held table below expects the first to make holdsAcross true
// and the second holdsDown, while the third (fullscreen) makes both true.
constexpr EditorSizeRule::WindowState maximised { true, true, false };
constexpr EditorSizeRule::WindowState maximisedAcross { true, false, false };
constexpr EditorSizeRule::WindowState maximisedDown { false, true, false };
constexpr EditorSizeRule::WindowState fullscreen { false, false, true };

// One row of the decision table: the inputs handed to decide, then the chosen scale, shown scale
// and answer it must give. A default answeredIn means the window was normal when lastAnswered was
// answered.
struct RuleCase
{
    const char* name;
    Format format;
    // The size from outside (host frame or window manager) that decide must accept or answer.
    Size given;
    // The content's height in design units at scale 1: 590 with the bar closed, 680 open. The
    // width is 1000 in every check below.
    int baseHeight;
    float chosen;
    // The largest scale the screen holds. When a row sets it below 0.5, the answer still takes the
    // smallest scale, as in "maximised down, moved past the screen's right edge".
    float room;
    // The size last answered; {} means none is pending.
    Size lastAnswered;
    EditorSizeRule::WindowState window;
    // expected
    float chosenAfter;
    float shown;
    std::optional<Size> answer;
    // what the window manager said of the window when the size last answered was answered
    EditorSizeRule::WindowState answeredIn {};
};

// Used only to print a case's format in test names and failure messages.
const char* nameOf (Format f)
{
    return f == Format::plugin ? "plug-in" : f == Format::lv2 ? "LV2" : "standalone";
}

// Lets gtest print a failing parameter as its name, format and size rather than raw bytes. Being
// in the same anonymous namespace as RuleCase, it is found by argument-dependent lookup.
std::ostream& operator<< (std::ostream& o, const RuleCase& c)
{
    return o << c.name << " (" << nameOf (c.format) << ", " << c.given.x << " x " << c.given.y << ")";
}

// An empty fixture that only carries RuleCase as the parameter type.
class SizeRule : public ::testing::TestWithParam<RuleCase>
{
};
} // namespace

// Each row is copied into a Given and decided once. The test then checks the two scales, the
// answer and the answered memory, that the content fits its window, and that giving the answer
// back is taken without a further answer.
TEST_P (SizeRule, DecidesTheScalesAndTheAnswer)
{
    const auto& c = GetParam();
    // Every field of Given is set from the row, so no default of Given affects the result.
    EditorSizeRule::Given g;
    g.size = c.given;
    g.baseHeight = c.baseHeight;
    g.chosen = c.chosen;
    g.screenRoom = c.room;
    g.format = c.format;
    g.lastAnswered = c.lastAnswered;
    g.window = c.window;
    g.answeredIn = c.answeredIn;

    const auto d = EditorSizeRule::decide (g);

    // The tolerance is 1e-3 because expected scales are often ratios such as 738/590 that rows
    // write as rounded decimals like 1.251.
    EXPECT_NEAR (d.chosen, c.chosenAfter, 1.0e-3);
    EXPECT_NEAR (d.shown, c.shown, 1.0e-3);
    EXPECT_EQ (d.answer, c.answer);
    // decide carries lastAnswered forward only when the same size comes again in the same window
    // state; otherwise it reports an empty size. In "an answer refused while maximised down, the
    // same size after the restore", 1000 x 1016 matches lastAnswered but the state went from
    // maximisedDown to normal, so answered is empty and 1000 x 590 is answered again.
    EXPECT_EQ (d.answered, c.given == c.lastAnswered && c.window == c.answeredIn ? c.lastAnswered : Size())
        << "an answer ends with its size and with the window's state";

    // Whatever the case, the content drawn never reaches past the window: the size given, or the answer once taken
    // (a size too small for the smallest scale).
    const auto room = d.answer.value_or (c.given);
    // The width check takes the larger of the given size and the answer. For "a frame too small
    // for the smallest scale" the frame is 200 x 118 but the shown 0.5 draws 500 wide, which only
    // the 500 x 295 answer holds.
    EXPECT_LE (1000.0f * d.shown, (float) juce::jmax (c.given.x, room.x) + 1.0e-3f);
    EXPECT_LE ((float) c.baseHeight * d.shown, (float) juce::jmax (c.given.y, room.y) + 1.0e-3f);

    if (d.answer)
    {
        // answerShown is the scale to show once the answer lands. For "a wider frame", 1400 x 738
        // gives 738/590 ≈ 1.2508, so the content is 1251 wide and the answer is 1251 x 738.
        EXPECT_LE (1000.0f * d.answerShown, (float) d.answer->x + 1.0e-3f);
        EXPECT_LE ((float) c.baseHeight * d.answerShown, (float) d.answer->y + 1.0e-3f);
        EXPECT_TRUE (EditorSizeRule::near (EditorSizeRule::sizeFor (d.answerShown, c.baseHeight), *d.answer))
            << "the answer is the size of the scale shown once it lands";
    }

    // The answer is final: given back as it was asked, it is taken as it is.
    if (d.answer)
    {
        // The round trip: the answer comes back as the new size, with lastAnswered set to the size
        // that was answered. The sizes differ, so this is not the refused path, and decide must
        // accept the answer rather than answer it again.
        auto again = g;
        again.size = *d.answer;
        again.chosen = d.chosen;
        again.lastAnswered = c.given;
        EXPECT_FALSE (EditorSizeRule::decide (again).answer.has_value()) << "the answer answered again";
    }
}

// Rows follow RuleCase's field order, and only two set the trailing answeredIn. For "a frame of
// the shape", 944 / 590 = 1.6 and 1000 × 1.6 = 1600, so the frame is taken and becomes the choice.
// For "a frame beyond the limits and the screen", 3000 x 1770 is capped at roomClosed and answered
// with 1831 x 1080. For "a frame rounded a pixel off the shape", 874 / 590 ≈ 1.4814 draws 1481
// wide in a 1483 frame, and the row expects no answer.
INSTANTIATE_TEST_SUITE_P (
    Sizes, SizeRule,
    ::testing::Values (
        // A host's frame (VST3, or a host that sets the size) is the user's choice, within the screen.
        RuleCase { "a frame of the shape", Format::plugin, { 1600, 944 }, 590, 1.25f, roomClosed, {}, normal, 1.6f, 1.6f, std::nullopt },
        RuleCase { "a smaller frame of the shape", Format::plugin, { 800, 472 }, 590, 1.25f, roomClosed, {}, normal, 0.8f, 0.8f, std::nullopt },
        RuleCase { "a wider frame", Format::plugin, { 1400, 738 }, 590, 1.25f, roomClosed, {}, normal, 738.0f / 590.0f, 1.251f, Size { 1251, 738 } },
        RuleCase { "a frame rounded a pixel off the shape", Format::plugin, { 1483, 874 }, 590, 1.25f, roomClosed, {}, normal, 874.0f / 590.0f, 1.481f, std::nullopt },
        RuleCase { "a frame an odd pixel wide", Format::plugin, { 1201, 708 }, 590, 1.25f, roomClosed, {}, normal, 1.2f, 1.2f, std::nullopt },
        RuleCase { "a frame an odd pixel high, bar open", Format::plugin, { 1200, 817 }, 680, 1.25f, roomOpen, {}, normal, 1.2f, 1.2f, std::nullopt },
        RuleCase { "a frame beyond the limits and the screen", Format::plugin, { 3000, 1770 }, 590, 1.25f, roomClosed, {}, normal, roomClosed, 1.8305f, Size { 1831, 1080 } },
        RuleCase { "a frame too small for the smallest scale", Format::plugin, { 200, 118 }, 590, 1.25f, roomClosed, {}, normal, 0.5f, 0.5f, Size { 500, 295 } },
        RuleCase { "a maximised frame", Format::plugin, { 1920, 1061 }, 590, 1.0f, roomClosed, {}, normal, 1061.0f / 590.0f, 1.798f, Size { 1798, 1061 } },
        RuleCase { "a maximised frame kept after the answer", Format::plugin, { 1920, 1061 }, 590, 1.798f, roomClosed, { 1920, 1061 }, normal, 1061.0f / 590.0f, 1.798f, std::nullopt },
        RuleCase { "a maximised frame low on the screen", Format::plugin, { 1920, 1061 }, 590, 1.0f, 880.0f / 590.0f, { 1920, 1061 }, normal, 880.0f / 590.0f, 880.0f / 590.0f, std::nullopt },
        RuleCase { "the frame dragged back to the size it had before a smaller size was chosen", Format::plugin, { 1831, 1080 }, 590, 0.75f, roomClosed, {}, normal, roomClosed, 1.8305f, std::nullopt },
        RuleCase { "a frame of the shape with the bar open", Format::plugin, { 1600, 1088 }, 680, 1.25f, 2.0f, {}, normal, 1.6f, 1.6f, std::nullopt },

        // An LV2 host keeps an answer as its frame's smallest: its frame never raises the scale, and only a frame too
        // small or beyond the screen is answered.
        RuleCase { "the grown frame kept after a Ctrl-click on the corner", Format::lv2, { 1411, 833 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.0f, std::nullopt },
        RuleCase { "a wider frame", Format::lv2, { 1800, 910 }, 590, 1.25f, roomClosed, {}, normal, 1.25f, 1.25f, std::nullopt },
        RuleCase { "a maximised frame", Format::lv2, { 1920, 1061 }, 590, 1.25f, roomClosed, {}, normal, 1.25f, 1.25f, std::nullopt },
        RuleCase { "a smaller frame", Format::lv2, { 1000, 700 }, 590, 1.25f, roomClosed, {}, normal, 1.25f, 1.0f, std::nullopt },
        RuleCase { "a smaller frame, bar open", Format::lv2, { 1250, 738 }, 680, 1.25f, roomOpen, {}, normal, 1.25f, 738.0f / 680.0f, std::nullopt },
        RuleCase { "a frame too small for the smallest scale", Format::lv2, { 400, 236 }, 590, 1.25f, roomClosed, {}, normal, 1.25f, 0.5f, Size { 500, 295 } },
        RuleCase { "a frame beyond the screen", Format::lv2, { 2400, 1416 }, 590, 2.0f, roomClosed, {}, normal, 2.0f, 1.8305f, Size { 1831, 1080 } },

        // The standalone window: no size from outside is a choice (its border and the corner choose by their drags),
        // not even one that comes while the user holds the button.
        RuleCase { "the old size read back while the user drags the corner or the border", Format::standalone, { 1000, 590 }, 590, 1.2f, roomClosed, {}, normal, 1.2f, 1.0f, Size { 1200, 708 } },
        RuleCase { "the window manager's resize while the user holds the title bar", Format::standalone, { 1692, 866 }, 590, 1.1f, roomClosed, {}, normal, 1.1f, 866.0f / 590.0f, Size { 1100, 649 } },
        RuleCase { "a size answered before, given back after another came (fullscreen on and off)", Format::standalone, { 599, 860 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 0.599f, Size { 1000, 590 } },
        RuleCase { "maximised by the window manager", Format::standalone, { 1920, 1061 }, 590, 1.0f, roomClosed, {}, maximised, 1.0f, 1.798f, std::nullopt },
        RuleCase { "fullscreen", Format::standalone, { 1920, 1080 }, 590, 1.25f, roomClosed, {}, fullscreen, 1.25f, 1.8305f, std::nullopt },
        RuleCase { "fullscreen, the bar open", Format::standalone, { 1920, 1080 }, 680, 1.0f, roomOpen, {}, fullscreen, 1.0f, 1.588f, std::nullopt },
        RuleCase { "maximised across only", Format::standalone, { 1920, 590 }, 590, 1.0f, roomClosed, {}, maximisedAcross, 1.0f, 1.0f, std::nullopt },
        RuleCase { "maximised by a window manager that leaves a margin", Format::standalone, { 1900, 1040 }, 590, 1.0f, roomClosed, {}, maximised, 1.0f, 1040.0f / 590.0f, std::nullopt },
        RuleCase { "maximised down, moved past the screen's right edge", Format::standalone, { 1635, 1016 }, 590, 1.649f, 592.0f / 1000.0f, {}, maximisedDown, 1.649f, 0.592f, Size { 592, 349 } },
        RuleCase { "maximised down, made wider than the content at the screen's height", Format::standalone, { 1900, 1016 }, 590, 1.0f, 1016.0f / 590.0f, {}, maximisedDown, 1.0f, 1016.0f / 590.0f, Size { 1000, 590 } },
        RuleCase { "maximised down at the scale chosen", Format::standalone, { 1000, 1016 }, 590, 1.0f, 1016.0f / 590.0f, {}, maximisedDown, 1.0f, 1.0f, std::nullopt },
        RuleCase { "the window manager's size two pixels off the chosen's", Format::standalone, { 1523, 899 }, 590, 1.52064f, roomClosed, {}, normal, 1.52064f, 1.523f, Size { 1521, 897 } },
        RuleCase { "as large as the screen, not maximised (fullscreen off left the screen's size)", Format::standalone, { 1920, 1080 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.8305f, Size { 1000, 590 } },
        RuleCase { "as high as the screen, not maximised", Format::standalone, { 1075, 1061 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.075f, Size { 1000, 590 } },
        RuleCase { "maximised, the answer refused", Format::standalone, { 1920, 1061 }, 590, 1.0f, roomClosed, { 1920, 1061 }, normal, 1.0f, 1.798f, std::nullopt },
        RuleCase { "an answer refused while maximised down, the same size after the restore", Format::standalone, { 1000, 1016 }, 590, 1.0f, 1016.0f / 590.0f, { 1000, 1016 }, normal, 1.0f, 1.0f, Size { 1000, 590 }, maximisedDown },
        RuleCase { "an answer refused while fullscreen, the same size still fullscreen", Format::standalone, { 1920, 1080 }, 590, 1.0f, roomClosed, { 1920, 1080 }, fullscreen, 1.0f, 1.8305f, std::nullopt, fullscreen },
        RuleCase { "made wider by the window manager", Format::standalone, { 1800, 590 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.0f, Size { 1000, 590 } },
        RuleCase { "the size at opening handed back after fullscreen", Format::standalone, { 1250, 738 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.25f, Size { 1000, 590 } },
        RuleCase { "the old, larger size read back while the corner's smaller ask is on its way", Format::standalone, { 1500, 885 }, 590, 1.0f, roomClosed, {}, normal, 1.0f, 1.5f, Size { 1000, 590 } },
        RuleCase { "the old size read back while the bar's own ask is on its way", Format::standalone, { 1250, 738 }, 680, 1.25f, 1.5f, {}, normal, 1.25f, 738.0f / 680.0f, Size { 1250, 850 } },
        RuleCase { "the old size read back again: the ask refused", Format::standalone, { 1250, 738 }, 680, 1.25f, 1.5f, { 1250, 738 }, normal, 1.25f, 738.0f / 680.0f, std::nullopt },
        RuleCase { "made smaller by the window manager than the screen's room for the chosen", Format::standalone, { 1000, 590 }, 590, 2.0f, roomClosed, {}, normal, 2.0f, 1.0f, Size { 1831, 1080 } },
        RuleCase { "maximised vertically, made narrower than the smallest scale", Format::standalone, { 336, 1016 }, 590, 1.0f, roomClosed, {}, maximisedDown, 1.0f, 0.5f, Size { 1000, 590 } },
        RuleCase { "a pixel beyond the room where the window manager put it", Format::standalone, { 1493, 1015 }, 680, 1.49297f, 1014.0f / 680.0f, {}, normal, 1.49297f, 1.491f, Size { 1491, 1014 } }));

// ownScale and ownSize give the editor's size when nothing outside sets one. The rows expect the
// chosen scale held between 0.5 and 2.0 and then by the screen's room, with the smallest scale
// winning even on a screen with room for only 0.2.
TEST (EditorSizeRuleOwn, TheEditorsOwnScaleIsTheChosenWithinTheLimitsAndTheScreen)
{
    struct Own
    {
        const char* name;
        float chosen, room;
        int baseHeight;
        Size size;
    };

    // For "a state saved at 200 % on a 1080 screen", 2.0 is capped at 1080/590 ≈ 1.8305, giving
    // 1831 x 1080. At 75 %, 590 × 0.75 = 442.5, and the row expects the height 442.
    const Own cases[] = {
        { "a chosen scale the screen holds", 1.25f, roomClosed, 590, { 1250, 738 } },
        { "a state saved at 200 % on a 1080 screen", 2.0f, roomClosed, 590, { 1831, 1080 } },
        { "a state saved at 200 %, bar open", 2.0f, roomOpen, 680, { 1588, 1080 } },
        { "the largest scale the corner allows, bar open", roomOpen, roomOpen, 680, { 1588, 1080 } },
        { "a scale below the limit", 0.3f, roomClosed, 590, { 500, 295 } },
        { "75 %, its height a half pixel rounded down", 0.75f, roomClosed, 590, { 750, 442 } },
        { "a screen too small for the smallest scale", 1.0f, 0.2f, 590, { 500, 295 } },
        { "a large screen", 2.0f, 3.0f, 680, { 2000, 1360 } },
    };

    // Each row checks that ownSize matches and that sizeFor at ownScale is near the same size, so
    // the two functions agree.
    for (const auto& c : cases)
    {
        // SCOPED_TRACE attaches the row's name to any failure inside this pass of the loop.
        SCOPED_TRACE (c.name);
        const auto s = EditorSizeRule::ownScale (c.chosen, c.room, c.baseHeight);
        EXPECT_EQ (EditorSizeRule::ownSize (c.chosen, c.room, c.baseHeight), c.size);
        EXPECT_TRUE (EditorSizeRule::near (EditorSizeRule::sizeFor (s, c.baseHeight), c.size));

        // The content at s (1250 design units wide) ends inside the window's last pixel: the bar is never wider.
        EXPECT_LE (1250.0f * (s / 1.25f), (float) c.size.x + 1.0e-3f);
        // The height check: at s the content's height must stay inside the window, whichever bar
        // state the base height stands for.
        EXPECT_LE ((float) c.baseHeight * s, (float) c.size.y + 1.0e-3f);
    }
}

// The standalone window: an answer belongs to the size it answered and to the window's state. Given back at once it is
// refused and kept; any other size in between (fullscreen on) ends it, and the size given back after (fullscreen off)
// is answered again; so is a size refused while maximised down, given again once restored.
TEST (EditorSizeRuleAnswered, AnAnswerEndsWithTheSizeItAnswered)
{
    // One event in the sequence: the size and window state given, and the answer expected, or none
    // when the size is taken or refused.
    struct Step
    {
        const char* name;
        Size given;
        EditorSizeRule::WindowState window;
        std::optional<Size> answer;
    };

    // Trace: 599 x 860 is answered with 1000 x 590, and given back at once it is refused.
    // Fullscreen's 1920 x 1080 ends that answer, so 599 x 860 is answered again afterwards. The
    // granted 1000 x 590 is taken as it is. 336 x 1016 maximised down is answered and refused
    // once, and answered again once the state is normal.
    const Step steps[] = {
        { "the window manager's size", { 599, 860 }, normal, Size { 1000, 590 } },
        { "read back: the answer refused", { 599, 860 }, normal, std::nullopt },
        { "fullscreen", { 1920, 1080 }, fullscreen, std::nullopt },
        { "fullscreen off: the old size back", { 599, 860 }, normal, Size { 1000, 590 } },
        { "the answer granted", { 1000, 590 }, normal, std::nullopt },
        { "maximised down, made too narrow", { 336, 1016 }, maximisedDown, Size { 1000, 590 } },
        { "read back still maximised down: the answer refused", { 336, 1016 }, maximisedDown, std::nullopt },
        { "restored to the same bounds: answered again", { 336, 1016 }, normal, Size { 1000, 590 } },
    };

    // Both start empty and default, so the first step has no pending answer.
    Size lastAnswered;
    EditorSizeRule::WindowState answeredIn;

    // Each step is fed what the previous decision left, as the editor carries it between events,
    // so the steps' order is part of the test.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        EditorSizeRule::Given g;
        g.size = step.given;
        g.chosen = 1.0f;
        g.screenRoom = roomClosed;
        g.format = Format::standalone;
        g.window = step.window;
        g.lastAnswered = lastAnswered;
        g.answeredIn = answeredIn;

        const auto d = EditorSizeRule::decide (g);
        EXPECT_EQ (d.answer, step.answer);
        // The chosen scale stays at 1.0 through every step: the standalone window's sizes from
        // outside never become the choice.
        EXPECT_NEAR (d.chosen, 1.0f, 1.0e-6f) << "a window manager's size is no choice";

        // As the editor keeps it: what the decision leaves, and the size an answer went out for.
        lastAnswered = d.answer ? step.given : d.answered;
        // The state the pending answer belongs to. Carrying it is what lets the restored step
        // differ from the maximised-down step before it, even though both have the same size.
        answeredIn = d.answeredIn;
    }
}

// The user's drags: the corner moves the scale by the pointer's travel from where the content's corner is, the
// window's border gives the scale of the content it leaves; both within the limits and the screen's room.
TEST (EditorSizeRuleDrags, TheCornerMovesByTheTravelAndTheBorderGivesTheContentsScale)
{
    // The scale one pixel right (or 590/1000 of one down) moves, bar closed.
    const auto perPixel = 1000.0f / (1000.0f * 1000.0f + 590.0f * 590.0f);

    // A corner drag: the scale at the press, the pointer's travel since, and the screen's room.
    // The content's height is 590 in every row.
    struct Corner
    {
        const char* name;
        float start;
        Size travel;
        float room;
        float expected;
    };

    // The expected values match projecting the travel onto the content's diagonal. For 200 x 118
    // that is (200·1000 + 118·590) / (1000² + 590²) = 269620 / 1348100 = 0.2, so 1.0 becomes 1.2.
    // Results are clamped to 0.5 below and to the room, or to 2.0, above.
    const Corner corners[] = {
        { "a press without a move", 1.25f, {}, roomClosed, 1.25f },
        { "a pixel right", 1.25f, { 1, 0 }, roomClosed, 1.25f + perPixel },
        { "600 px left from 100 %", 1.0f, { -600, 0 }, roomClosed, 1.0f - 600.0f * perPixel },
        { "along the shape to 120 %", 1.0f, { 200, 118 }, roomClosed, 1.2f },
        { "far up-left: the smallest", 1.0f, { -900, -900 }, roomClosed, 0.5f },
        { "beyond the screen: its room", 1.5f, { 900, 900 }, roomClosed, roomClosed },
        { "beyond the largest on a large screen", 1.5f, { 900, 900 }, 3.0f, 2.0f },
    };

    for (const auto& c : corners)
    {
        SCOPED_TRACE (c.name);
        // The tolerance is 1e-4, finer than the table test's, since each expected value here is
        // computed exactly from perPixel or the limits.
        EXPECT_NEAR (EditorSizeRule::cornerDragScale (c.start, c.travel, 590, c.room), c.expected, 1.0e-4f);
    }

    // A border drag: the content size the dragged border leaves, and which borders moved. A
    // horizontal drag alone reads the width, a vertical drag alone reads the height, and both
    // together read the smaller fit.
    struct Border
    {
        const char* name;
        Size content;
        int baseHeight;
        bool horizontal, vertical;
        float room;
        float expected;
    };

    // Right border only: 700 / 1000 = 0.7. Bottom only: 708 / 590 = 1.2. Both at 700 x 390 take
    // min(0.7, 390/590) = 390/590. With the bar open the right border still divides by 1000, so
    // 1400 gives 1.4. Rows past the limits clamp to 0.5, the room, or 2.0.
    const Border borders[] = {
        { "the right border 300 px left", { 700, 590 }, 590, true, false, roomClosed, 0.7f },
        { "the bottom border 118 px down", { 1000, 708 }, 590, false, true, roomClosed, 1.2f },
        { "the right border wider, bar open", { 1400, 680 }, 680, true, false, roomOpen, 1.4f },
        { "the corner of the border up-left: the fit", { 700, 390 }, 590, true, true, roomClosed, 390.0f / 590.0f },
        { "the bottom border to the screen's edge", { 1000, 1200 }, 590, false, true, 1040.0f / 590.0f, 1040.0f / 590.0f },
        { "smaller than the smallest", { 200, 590 }, 590, true, false, roomClosed, 0.5f },
        { "larger than the largest", { 2600, 590 }, 590, true, false, 3.0f, 2.0f },
    };

    for (const auto& b : borders)
    {
        SCOPED_TRACE (b.name);
        EXPECT_NEAR (EditorSizeRule::borderDragScale (b.content, b.baseHeight, b.horizontal, b.vertical, b.room), b.expected, 1.0e-4f);
    }
}

// What the editor makes of its window's events and of a scale the window refuses: a move only ever raises the scale
// shown, the first showing only ever lowers it, and a refused scale is drawn only as far as the window holds it.
TEST (EditorSizeRuleWindow, AMoveOnlyRaisesAShowingOnlyLowersARefusedScaleStaysInTheWindow)
{
    using Event = EditorSizeRule::WindowEvent;
    using Follow = EditorSizeRule::Follow;

    // A window event as the editor sees it. afterWindowEvent answers how the shown scale follows,
    // and the test works out the settled scale from that answer.
    struct AfterEvent
    {
        const char* name;
        Event event;
        float shown;      // the scale shown now
        Size inForce;     // the size from outside in force (0 x 0: the editor's own)
        int baseHeight;
        float chosen, room;
        EditorSizeRule::WindowState window;
        Follow follow;
        float settled;    // the scale shown after it
    };

    // "Moved up the screen": 1.49 is shown with 2.0 chosen and room 1.8305, so ownSize settles at
    // 1.8305. "Shown where more would fit": 1.0 is shown with 1.25 chosen, and it is kept because
    // a showing only lowers. "Restored to the bounds it had maximised down" goes to decide, which
    // settles at 1.0.
    const AfterEvent events[] = {
        { "moved up the screen: more room", Event::moved, 1.49f, {}, 590, 2.0f, roomClosed, normal, Follow::ownSize, 1.8305f },
        { "moved down the screen by its user: less room, kept", Event::moved, 1.83f, {}, 590, 2.0f, 880.0f / 590.0f, normal, Follow::keep, 1.83f },
        { "moved, the same scale a float's rounding away", Event::moved, 1.24995f, {}, 590, 1.25f, roomClosed, normal, Follow::keep, 1.24995f },
        { "moved, a chosen scale the window refuses", Event::moved, 1.25f, {}, 590, 2.5f, roomClosed, normal, Follow::keep, 1.25f },
        { "moved up, a size from outside answered with more", Event::moved, 1.42059f, { 1421, 966 }, 680, 1.75f, 1006.0f / 680.0f, normal, Follow::decision, 1.479f },
        { "moved up maximised: the held size shows more", Event::moved, 880.0f / 590.0f, { 1920, 1061 }, 590, 1.0f, roomClosed, maximised, Follow::decision, 1.798f },
        { "moved down maximised: kept", Event::moved, 1.798f, { 1920, 1061 }, 590, 1.0f, 880.0f / 590.0f, maximised, Follow::keep, 1.798f },
        { "restored to the bounds it had maximised down: nothing moved, answered", Event::stateChanged, 1.0f, { 1000, 1016 }, 590, 1.0f, 1016.0f / 590.0f, normal, Follow::decision, 1.0f },
        { "maximised to the bounds it had: the held size shows its fit", Event::stateChanged, 1.0f, { 1920, 1061 }, 590, 1.0f, roomClosed, maximised, Follow::decision, 1.798f },
        { "maximised down at the scale chosen: decided again, the same", Event::stateChanged, 1.0f, { 1000, 1016 }, 590, 1.0f, 1016.0f / 590.0f, maximisedDown, Follow::decision, 1.0f },
        { "its own size, the state changed alone: kept", Event::stateChanged, 1.494f, {}, 680, 1.49412f, 1016.0f / 680.0f, maximisedDown, Follow::keep, 1.494f },
        { "shown on a smaller screen than the state's", Event::shown, 2.0f, {}, 590, 2.0f, roomClosed, normal, Follow::ownSize, 1.8305f },
        { "shown where more would fit: the chosen kept", Event::shown, 1.0f, {}, 590, 1.25f, roomClosed, normal, Follow::keep, 1.0f },
        { "shown, the same scale", Event::shown, 1.25f, {}, 590, 1.25f, roomClosed, normal, Follow::keep, 1.25f },
        { "shown, a chosen scale the window refuses", Event::shown, 1.25f, {}, 590, 0.3f, roomClosed, normal, Follow::keep, 1.25f },
    };

    for (const auto& e : events)
    {
        SCOPED_TRACE (e.name);
        EditorSizeRule::Given g;
        // An empty inForce means the editor's own size is in force, and Given's remaining fields
        // are left at their defaults.
        g.size = e.inForce;
        g.baseHeight = e.baseHeight;
        g.chosen = e.chosen;
        g.screenRoom = e.room;
        g.format = Format::standalone;
        g.window = e.window;

        const auto follow = EditorSizeRule::afterWindowEvent (e.event, e.shown, g);
        EXPECT_EQ (follow, e.follow);

        // Follow::ownSize recomputes the own scale, Follow::decision takes the scale decide
        // settles on for the size in force, and Follow::keep leaves the shown scale as it is.
        const auto settled = follow == Follow::ownSize    ? EditorSizeRule::ownScale (e.chosen, e.room, e.baseHeight)
                             : follow == Follow::decision ? EditorSizeRule::decide (g).settled()
                                                          : e.shown;
        EXPECT_NEAR (settled, e.settled, 1.0e-3f);
    }

    // Held by the window manager: what it says of the window, whatever the window's bounds.
    struct Held
    {
        // The rows check the two holds against each WindowState constant. Fullscreen counts as
        // holding both ways, like maximised.
        const char* name;
        EditorSizeRule::WindowState state;
        bool across, down;
    };

    const Held helds[] = {
        { "maximised", maximised, true, true },
        { "maximised across", maximisedAcross, true, false },
        { "maximised down", maximisedDown, false, true },
        { "fullscreen", fullscreen, true, true },
        { "neither", normal, false, false },
    };

    for (const auto& h : helds)
    {
        SCOPED_TRACE (h.name);
        EXPECT_EQ (EditorSizeRule::holdsAcross (h.state), h.across);
        EXPECT_EQ (EditorSizeRule::holdsDown (h.state), h.down);
    }

    // A scale the window refused: the rows expect it drawn at the largest scale the window's size
    // holds, or unchanged when it already fits.
    struct Refused
    {
        const char* name;
        float s;
        Size size;
        int baseHeight;
        float drawn;
    };

    // 2.5 in a 1250 x 738 window gives min(1250/1000, 738/590 ≈ 1.2508) = 1.25. 3.0 with the bar
    // open in 1400 x 850 gives min(1.4, 850/680 = 1.25) = 1.25. 0.3 fits as it is and stays 0.3.
    const Refused refused[] = {
        { "250 % in a window at 125 %", 2.5f, { 1250, 738 }, 590, 1.25f },
        { "250 % in a window at 200 %", 2.5f, { 2000, 1180 }, 590, 2.0f },
        { "30 %: smaller, inside the window", 0.3f, { 1250, 738 }, 590, 0.3f },
        { "300 %, bar open, in a wider window", 3.0f, { 1400, 850 }, 680, 1.25f },
    };

    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.name);
        // The drawn scale must match the row and, at 1000 units wide and baseHeight high, stay
        // inside the window's size.
        const auto drawn = EditorSizeRule::refusedScaleDrawn (r.s, r.size, r.baseHeight);
        EXPECT_NEAR (drawn, r.drawn, 1.0e-4f);
        EXPECT_LE (1000.0f * drawn, (float) r.size.x + 1.0e-3f);
        EXPECT_LE ((float) r.baseHeight * drawn, (float) r.size.y + 1.0e-3f);
    }
}
