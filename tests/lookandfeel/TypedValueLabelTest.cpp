#include <lookandfeel/TypedValueLabel.h>

#include <gtest/gtest.h>

namespace
{
using When = TypedValueLabel::WhenFocusLeaves;

struct FocusLeft
{
    const char* what;
    bool focusStillInside, focusWithAnotherField, blockedByAModal, outOfSight, lossOfFocusDiscards;
    When expected;
};

// The text typed lands as the focus leaves for another component in sight and free to take input; it waits while
// the focus is still inside (the window left for another program), another field takes it, a modal component stands in front, or the label is
// hidden (its closer drops it); a label whose lost focus discards drops it.
TEST (TypedValueLabel, TheTextLandsWhenTheFocusLeavesForAnotherComponent)
{
    const FocusLeft cases[] = {
        { "a press elsewhere in the window", false, false, false, false, false, When::lands },
        { "a press elsewhere, the label discarding on a lost focus", false, false, false, false, true, When::dropped },
        { "the window left for another program", true, false, false, false, false, When::waits },
        { "another field opened", false, true, false, false, false, When::waits },
        { "a modal component in front", false, false, true, false, false, When::waits },
        { "the label hidden", false, false, false, true, false, When::waits },
        { "the label hidden, discarding on a lost focus", false, false, false, true, true, When::waits },
        { "a modal component in front, discarding on a lost focus", false, false, true, false, true, When::waits },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (TypedValueLabel::decide (c.focusStillInside, c.focusWithAnotherField, c.blockedByAModal, c.outOfSight,
                                            c.lossOfFocusDiscards),
                   c.expected);
    }
}
} // namespace
