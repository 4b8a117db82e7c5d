#include "EditorOnDesktop.h"

#include <analyser/SveFftSettingsWindow.h>

#include <functional>

using namespace solvanor::test;

namespace
{
/** The analyser settings window opened from the menu bar of a whole editor in a window. */
class SettingsWindowAndScale : public EditorOnDesktop
{
protected:
    SveFftSettingsWindow* openSettings (SolvaneAudioProcessorEditor& e)
    {
        click (e.getMainMenu().getAnalyserSettingsButton());
        return e.getMainMenu().getFftSettingsWindow();
    }

    bool settingsOpen() { return (bool) manager.getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen); }

    /** A drag of the resize corner by (dx, dy) pixels. */
    void dragCorner (SolvaneAudioProcessorEditor& e, float dx, float dy)
    {
        auto& corner = e.getResizeCorner();
        const auto p = centreOf (corner);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        time += 1000;
        mouse (corner, p);
        mouse (corner, p, down);
        mouse (corner, p + juce::Point<float> (dx, dy), down);
        mouse (corner, p + juce::Point<float> (dx, dy));
    }
};

struct ScaleChange
{
    const char* name;
    std::function<void (SolvaneAudioProcessorEditor&)> action;
    int width;   // the editor's width afterwards
};

// Whatever changes the editor's scale closes the settings window, which was centred on the editor at the old size,
// as a press on the resize corner does: its parameter goes false once, and the toggle in the menu bar goes off.
TEST_F (SettingsWindowAndScale, AnyNewScaleClosesTheSettingsWindow)
{
    const ScaleChange cases[] = {
        { "menu 50%", [] (auto& e) { e.getMainMenu().menuClosed (10); }, 500 },
        { "restored state at 75%", [this] (auto&) { setNa (ParamData::scaleFactor, 0.75); }, 750 },
        { "scale below the window's range", [this] (auto&) { setNa (ParamData::scaleFactor, 0.3); }, 1250 },
        { "resize corner drag", [this] (auto& e) { dragCorner (e, -250.0f, -148.0f); }, 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setNa (ParamData::scaleFactor, 1.25);
        auto& e = open();
        juce::Component::SafePointer<SveFftSettingsWindow> window (openSettings (e));
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (settingsOpen());
        recorder.clear();

        c.action (e);
        pumpPending();

        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (window, nullptr) << "the window is still open";
        EXPECT_EQ (e.getMainMenu().getFftSettingsWindow(), nullptr);
        EXPECT_FALSE (settingsOpen());
        EXPECT_FALSE (e.getMainMenu().getAnalyserSettingsButton().getToggleState());
        const auto closes = recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen);
        EXPECT_EQ (closes.size(), 1u);
        if (closes.size() != 1u || HasFailure())
            continue;
        EXPECT_EQ (closes[0].value, juce::var (false));

        // it opens again at the new scale
        setNa (ParamData::analyserSettingsWindowOpen, true);
        auto* again = e.getMainMenu().getFftSettingsWindow();
        ASSERT_NE (again, nullptr);
        const auto s = (float) (double) manager.getNonAutomatableParamValue (ParamData::scaleFactor);
        EXPECT_EQ (again->getWidth(), juce::roundToInt (720.0f * s));

        editor.reset();
        pumpPending();
    }
}

// The scale written again unchanged (a state restored at the same scale) moves nothing and keeps the window.
TEST_F (SettingsWindowAndScale, TheSameScaleWrittenAgainKeepsTheWindow)
{
    setNa (ParamData::scaleFactor, 1.0);
    auto& e = open();
    auto* window = openSettings (e);
    ASSERT_NE (window, nullptr);
    recorder.clear();

    setNa (ParamData::scaleFactor, 1.0);
    EXPECT_EQ (e.getMainMenu().getFftSettingsWindow(), window);
    EXPECT_TRUE (settingsOpen());
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen).empty());
}
} // namespace
