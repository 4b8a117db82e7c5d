/*
 * Checks that the filter on/off button takes its icon and slope text from its own section's mode
 * parameters, and that its toggle state tracks the section's bypass parameter. Each case runs
 * twice: once with the parameters set before the button is built, and once with them changed while
 * the button already exists. The two passes cover both the value read at construction and the
 * update through the button's parameter listener.
 */
#include "PanelFixture.h"

#include "editor/FilterOnOffButton.h"

namespace
{
using solvanor::test::PanelFixture;

class FilterOnOffButtonTest : public PanelFixture
{
protected:
    // Builds a button for any section at the 138 by 41 header size. The red colour plays no part
    // in these checks.
    std::unique_ptr<FilterOnOffButton> makeButton (int section)
    {
        auto button = std::make_unique<FilterOnOffButton> (manager, section, juce::Colours::red);
        button->setBounds (0, 0, 138, 41);
        return button;
    }
};

TEST_F (FilterOnOffButtonTest, IconFollowsTheSectionAndItsModeParameters)
{
    // A section, the parameter writes to make in order, and the icon and slope text they should
    // produce.
    struct Case
    {
        int section;
        std::vector<std::pair<int, float>> values;
        FilterIconType icon;
        const char* text;
    };

    // Right-channel rows also write the left channel's ids to opposite values, so the button must
    // read only its own channel. Rows with no writes check the icon a section has on its defaults.
    const Case cases[] {
        { ParamData::hpfL, { { 65, 0.0f }, { 67, 0.0f } }, FilterIconType::hpf12Icon, "12" },
        { ParamData::hpfL, { { 65, 1.0f }, { 67, 0.0f } }, FilterIconType::hpf24Icon, "24" },
        { ParamData::hpfL, { { 65, 0.0f }, { 67, 1.0f } }, FilterIconType::hpf12ResonantIcon, "12" },
        { ParamData::hpfL, { { 65, 1.0f }, { 67, 1.0f } }, FilterIconType::hpf24ResonantIcon, "24" },
        { ParamData::hpfR, { { 66, 1.0f }, { 68, 1.0f }, { 65, 0.0f }, { 67, 0.0f } }, FilterIconType::hpf24ResonantIcon, "24" },
        { ParamData::eq1L, { { 72, 1.0f } }, FilterIconType::lowShelfIcon, "" },
        { ParamData::eq1R, { { 73, 0.0f } }, FilterIconType::bellIcon, "" },
        { ParamData::eq4L, { { 83, 1.0f } }, FilterIconType::highShelfIcon, "" },
        { ParamData::eq4R, { { 84, 1.0f }, { 83, 0.0f } }, FilterIconType::highShelfIcon, "" },
        { ParamData::eq2L, {}, FilterIconType::bellIcon, "" },
        { ParamData::eq3R, {}, FilterIconType::bellIcon, "" },
        { ParamData::lpfR, {}, FilterIconType::lpfIcon, "" },
        { ParamData::loBoostL, {}, FilterIconType::passiveIcon, "" },
        { ParamData::hiCutR, {}, FilterIconType::passiveIcon, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section);

        // Once set before the button exists, and once changed while it listens.
        for (int built = 0; built < 2; ++built)
        {
            // Stays empty on the first pass until the values are written.
            std::unique_ptr<FilterOnOffButton> button;
            if (built == 1)
                button = makeButton (c.section);

            for (auto [id, v] : c.values)
                set (id, v);

            if (built == 0)
                button = makeButton (c.section);

            // Only the high-pass cases carry slope text ("12" or "24"). Every other section
            // reports an empty string.
            EXPECT_EQ (button->getIconType(), c.icon);
            EXPECT_EQ (button->getSlopeText(), juce::String (c.text));

            // Flipping every value makes the next pass's writes real changes that the
            // already-built button has to hear.
            for (auto [id, v] : c.values)
                set (id, 1.0f - v);
        }
    }
}

TEST_F (FilterOnOffButtonTest, IsOnWhileTheSectionIsEngaged)
{
    auto button = makeButton (ParamData::eq2R);
    // Parameter 24 at 0 engages eq2R, so the button reads as on. The toggle is the inverse of the
    // bypass value.
    set (24, 0.0f);
    EXPECT_TRUE (button->getToggleState());
    set (24, 1.0f);
    EXPECT_FALSE (button->getToggleState());
    EXPECT_EQ (button->getBypassId(), 24);
}
} // namespace
