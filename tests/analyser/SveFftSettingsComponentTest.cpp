/*
 * Tests SveFftSettingsComponent against the params manager: what it shows when opened, what it
 * writes on clicks, drags and typed text, and how it follows values changed elsewhere. The fixture
 * stores the scale, builds the component and clears the recorder, so each test sees only its own
 * writes. writtenBySettings checks each write's count, source, value and exact type. The tests
 * also cover layout at two scales, labels drawn uncut at six sizes, the paint, the tooltips, and
 * that a closed component writes nothing more.
 */
#include "KnobFixture.h"

#include <analyser/SveFftSettingsComponent.h>
#include <analyser/SveFftSettingsWindow.h>
#include <params/ParamData.h>

#include <support/GuiFixtures.h>
#include <support/LoopWatchdog.h>
#include <support/Pixels.h>

#include <gmock/gmock.h>

namespace solvanor::test
{
namespace
{
using namespace ParamData;

class SettingsFixture : public ParamsGuiFixture
{
protected:
    SveFftSettingsComponent& open (double scale = 1.25)
    {
        // The scale is stored before construction, so the component is built with it already in
        // place.
        manager.setNonAutomatableParamValue (nullptr, scaleFactor, scale);
        settings = std::make_unique<SveFftSettingsComponent> (manager);
        settings->setVisible (true);
        // what opening writes back is checked on its own; start each test from a quiet log
        pumpPending();
        // Pumping first lets the echo writes that opening posts arrive, so clearing removes them
        // too.
        recorder.clear();
        return *settings;
    }

    void click (juce::Button& b)
    {
        SyntheticMouse mouse (b);
        mouse.click (b.getLocalBounds().toFloat().getCentre());
    }

    /** A knob ("speed", "zoom" or "slope") of a component opened afresh on SPEED 75 %, ZOOM -90 dB and SLOPE 0, with
        the setting it writes. */
    struct Knob
    {
        KRT_FFT_RotarySlider& slider;
        int id;
    };

    // Gives a fresh component opened on known values, so each typed case starts from SPEED 75 %,
    // ZOOM -90 dB and SLOPE 0.
    Knob openOnKnob (const juce::String& name)
    {
        // The old component is destroyed before the values are set, so only the new one reads
        // them.
        settings.reset();
        manager.setNonAutomatableParamValue (nullptr, analyserSpeed, 0.75);
        manager.setNonAutomatableParamValue (nullptr, analyserZoom, -90.0);
        manager.setNonAutomatableParamValue (nullptr, analyserSlope, 0.0);
        auto& s = open();

        if (name == "speed")
            return { s.getSpeedSlider(), analyserSpeed };
        if (name == "zoom")
            return { s.getZoomSlider(), analyserZoom };
        // Any name other than "speed" or "zoom" gives the slope knob.
        return { s.getSlopeSlider(), analyserSlope };
    }

    /** The knob, its setting and its label all hold the value. */
    void expectKnobAt (const Knob& knob, double expected, const juce::String& shown)
    {
        // Slider, stored setting and label text must all agree after typing.
        EXPECT_NEAR (knob.slider.getValue(), expected, 1e-6);
        EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (knob.id), expected, 1e-6);
        EXPECT_EQ (knob.slider.getValueLabel().getText(), shown);
    }

    std::unique_ptr<SveFftSettingsComponent> settings;
};

/** Whether every non-automatable write on the id came from the settings component and carried the
    expected values. */
::testing::AssertionResult writtenBySettings (const ParamRecorder& recorder, SveFftSettingsComponent& settings,
                                             int id, const std::vector<juce::var>& expected)
{
    const auto events = recorder.nonAutomatable (id);

    // A count mismatch is reported first, which also keeps the index loop below inside expected.
    if (events.size() != expected.size())
        return ::testing::AssertionFailure() << events.size() << " writes on " << id << ", expected " << expected.size();

    // Each write must carry the component's own parameter source.
    const auto* source = ParamRecorder::sourceOf (settings.getParamSource());

    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];

        if (e.source != source)
            return ::testing::AssertionFailure() << "write " << i << " on " << id << " comes from another source";

        // equalsWithSameType makes an int 11 differ from a double 11.0, so resolution must be
        // written as int and the buttons as bool.
        if (! e.value.equalsWithSameType (expected[i]))
            return ::testing::AssertionFailure() << "write " << i << " on " << id << " is " << e.value.toString()
                                                 << (e.value.isInt() ? " (int)" : e.value.isBool() ? " (bool)" : " (double)")
                                                 << ", expected " << expected[i].toString();
    }

    return ::testing::AssertionSuccess();
}

//==============================================================================
TEST_F (SettingsFixture, OpensShowingTheParameters)
{
    auto& s = open();

    EXPECT_TRUE (s.getPowerButton().getToggleState());
    EXPECT_DOUBLE_EQ (s.getResolutionSlider().getValue(), 10.0);
    EXPECT_EQ (s.getSpeedSlider().getValueLabel().getText(), "75%");
    EXPECT_FALSE (s.getFreezeButton().getToggleState());
    EXPECT_EQ (s.getSlopeSlider().getValueLabel().getText(), "0.0 dB/oct.");
    EXPECT_EQ (s.getZoomSlider().getValueLabel().getText(), "90.0 dB");
    EXPECT_TRUE (s.getInputButton().getToggleState());
    EXPECT_TRUE (s.getOutputButton().getToggleState());
    EXPECT_EQ (s.getPowerLabel().getText(), "POWER");
    EXPECT_EQ (s.getFreezeButton().getButtonText(), "Freeze");
    EXPECT_EQ (s.getInputButton().getButtonText(), "Input");
    EXPECT_EQ (s.getOutputButton().getButtonText(), "Output");
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (0, 0, 900, 250));
}

// Only the writes made while constructing are logged; each must come from the component and equal
// the stored value, and speed must stay at 0.33.
TEST_F (SettingsFixture, OpeningOnlyEchoesTheCurrentValuesAsItsOwnWrites)
{
    manager.setNonAutomatableParamValue (nullptr, analyserSpeed, 0.33);
    recorder.clear();
    settings = std::make_unique<SveFftSettingsComponent> (manager);
    pumpPending();

    for (const auto& e : recorder.events())
    {
        SCOPED_TRACE (e.toString());
        EXPECT_EQ (e.source, ParamRecorder::sourceOf (settings->getParamSource()));
        EXPECT_NEAR ((double) e.value, (double) manager.getNonAutomatableParamValue (e.id), 1e-6);
    }

    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (analyserSpeed), 0.33, 1e-6);
}

TEST_F (SettingsFixture, RouteButtonsFlipTheirOwnSideOfTheRoute)
{
    auto& s = open();
    auto& in = s.getInputButton();
    auto& out = s.getOutputButton();

    struct Step { juce::Button* button; int route; bool inputOn, outputOn; };
    // The component opens with both buttons on; four clicks pass through all four on/off pairs,
    // each flipping only its own side, and end with both on again.
    const Step steps[] = {
        { &in, 1, false, true },
        { &out, 3, false, false },
        { &in, 0, true, false },
        { &out, 2, true, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.route);
        click (*step.button);
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (analyserIoRouteId), step.route);
        EXPECT_EQ (in.getToggleState(), step.inputOn);
        EXPECT_EQ (out.getToggleState(), step.outputOn);
    }

    EXPECT_TRUE (writtenBySettings (recorder, s, analyserIoRouteId, { 1, 3, 0, 2 }));
}

TEST_F (SettingsFixture, ARouteOutsideTheKnownOnesShowsBothOffAndClicksWriteNothing)
{
    auto& s = open();
    // A route of 7 matches no pair, so both buttons show off.
    manager.setNonAutomatableParamValue (nullptr, analyserIoRouteId, 7);
    EXPECT_FALSE (s.getInputButton().getToggleState());
    EXPECT_FALSE (s.getOutputButton().getToggleState());
    recorder.clear();

    click (s.getInputButton());

    // The click still flips the button's own look, but the recorder stays empty because no route
    // is written.
    EXPECT_TRUE (s.getInputButton().getToggleState());
    EXPECT_TRUE (recorder.isEmpty());
}

TEST_F (SettingsFixture, PowerAndFreezeWriteTheirNewStateAsBool)
{
    auto& s = open();

    click (s.getPowerButton());
    click (s.getFreezeButton());

    // Power opens on and freeze off, so one click each writes false and true, typed as bool.
    EXPECT_TRUE (writtenBySettings (recorder, s, analyserOnOff, { false }));
    EXPECT_TRUE (writtenBySettings (recorder, s, analyserFreeze, { true }));
}

TEST_F (SettingsFixture, MovingResolutionWritesAWholeNumber)
{
    auto& s = open();
    auto& knob = s.getResolutionSlider();

    SyntheticMouse mouse (knob);
    // The mouse moves 60 px upward in two steps; over the range 6 to 12 that moves the knob one
    // whole step, from 10 to 11.
    mouse.down ({ 46.0f, 60.0f });
    mouse.drag ({ 46.0f, 30.0f });
    mouse.drag ({ 46.0f, 0.0f }); // 60 px at scale 1.25: a sixth of the range and a little
    mouse.up ({ 46.0f, 0.0f });

    // One write, as the int 11, made only on the move.
    EXPECT_TRUE (writtenBySettings (recorder, s, analyserResolution, { 11 }));
}

TEST_F (SettingsFixture, ControlsFollowChangesMadeElsewhere)
{
    auto& s = open();

    manager.setNonAutomatableParamValue (nullptr, analyserOnOff, false);
    manager.setNonAutomatableParamValue (nullptr, analyserIoRouteId, 1);
    manager.setNonAutomatableParamValue (nullptr, analyserFreeze, true);
    manager.setNonAutomatableParamValue (nullptr, analyserZoom, -60.0);
    manager.setNonAutomatableParamValue (nullptr, analyserResolution, 7);

    EXPECT_FALSE (s.getPowerButton().getToggleState());
    EXPECT_FALSE (s.getInputButton().getToggleState());
    EXPECT_TRUE (s.getOutputButton().getToggleState());
    EXPECT_TRUE (s.getFreezeButton().getToggleState());
    EXPECT_DOUBLE_EQ (s.getZoomSlider().getValue(), -60.0);
    EXPECT_EQ (s.getZoomSlider().getValueLabel().getText(), "60.0 dB");
    EXPECT_DOUBLE_EQ (s.getResolutionSlider().getValue(), 7.0);

    // a knob that moved hands its value on once more, as its own write
    recorder.clear();
    // Pumping delivers the echoes the moved knobs post: one each for zoom and resolution, and none
    // for the power button.
    pumpPending();
    EXPECT_TRUE (writtenBySettings (recorder, s, analyserZoom, { -60.0 }));
    EXPECT_TRUE (writtenBySettings (recorder, s, analyserResolution, { 7 }));
    EXPECT_TRUE (recorder.nonAutomatable (analyserOnOff).empty());
}

TEST_F (SettingsFixture, TypedTextIsReadWithTheKnobsUnit)
{
    struct Case
    {
        const char* knob;
        const char* typed;
        double expected;
        const char* shown;
    };

    // Bare numbers are read in the knob's unit: "50" on speed gives 0.5, and "60" on zoom gives
    // -60, shown without its sign. Values past an end are held at it, so "150" gives -120 and "9"
    // gives 6. Text with no number leaves the knob at its start.
    const Case cases[] = {
        { "speed", "50", 0.5, "50%" },
        { "speed", "50%", 0.5, "50%" },
        { "speed", "junk", 0.75, "75%" },
        { "zoom", "60", -60.0, "60.0 dB" },
        { "zoom", "-60", -60.0, "60.0 dB" },
        { "zoom", "60 dB", -60.0, "60.0 dB" },
        { "zoom", "150", -120.0, "120.0 dB" },
        { "zoom", "wide", -90.0, "90.0 dB" },
        { "slope", "9", 6.0, "6.0 dB/oct." },
        { "slope", "-3.0 dB/oct.", -3.0, "-3.0 dB/oct." },
        { "slope", "0", 0.0, "0.0 dB/oct." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " \"" + c.typed + "\"");
        const juce::String name (c.knob);
        const auto knob = openOnKnob (name);

        // Typing fails the test at once if no editor opened or it stayed open.
        ASSERT_TRUE (typeIntoKnob (knob.slider, c.typed));
        // Lets the value's posted updates reach the setting and the label before they are checked.
        pumpPending();

        expectKnobAt (knob, c.expected, c.shown);
    }
}

// A number beyond a float sets the end of the knob's range it lies beyond; arithmetic that gives no number
// (such a number times 0, minus or over another) leaves the knob and its setting as they were, and the message
// loop comes back (a slider handed NaN posts its value again for ever).
TEST_F (SettingsFixture, TypedNumbersBeyondAFloatGiveAnEndAndNoNumberChangesNothing)
{
    // 41 nines is about 1e41, beyond the largest float of about 3.4e38.
    const auto nines = juce::String::repeatedString ("9", 41);

    struct Case
    {
        const char* knob;
        juce::String typed;
        double expected;
        const char* shown;
    };

    const Case cases[] = {
        { "speed", nines, 1.0, "100%" },
        { "speed", "-" + nines, 0.0, "0%" },
        { "speed", nines + "*0", 0.75, "75%" },
        { "speed", nines + "-" + nines + "%", 0.75, "75%" },
        { "slope", nines + "/" + nines, 0.0, "0.0 dB/oct." },
        { "slope", "-" + nines, -6.0, "-6.0 dB/oct." },
        { "zoom", nines + "*0 dB", -90.0, "90.0 dB" },
        { "zoom", nines, -120.0, "120.0 dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " \"" + c.typed + "\"");
        const juce::String name (c.knob);
        const auto knob = openOnKnob (name);

        {
            // The watchdog covers only the typing and the pumping; it ends before the expectations
            // run.
            const LoopWatchdog watchdog ("typing \"" + c.typed.toStdString() + "\" into the " + name.toStdString() + " knob");
            ASSERT_TRUE (typeIntoKnob (knob.slider, c.typed));
            // The condition never holds, so this runs the loop for the whole limit of 100, long
            // enough for any value posting itself again to show.
            pumpUntil ([] { return false; }, 100);
        }

        expectKnobAt (knob, c.expected, c.shown);
    }
}

TEST_F (SettingsFixture, LayoutFollowsTheScale)
{
    struct Layout
    {
        double scale;
        int width, height;
        juce::Rectangle<int> label, power, input, output, freeze;
        int knobXs[4];
        int knobY, knobSize;
    };

    // At 1.25 each measure is the 1.0 one scaled and rounded down: 75 becomes 93 (93.75), 50
    // becomes 62 (62.5), and 180 becomes 225.
    const Layout layouts[] = {
        { 1.0, 720, 200, { 40, 15, 75, 20 }, { 44, 54, 70, 70 }, { 23, 165, 46, 20 }, { 73, 165, 46, 20 },
          { 157, 165, 40, 20 }, { 180, 320, 460, 600 }, 50, 75 },
        { 1.25, 900, 250, { 50, 18, 93, 25 }, { 55, 67, 87, 87 }, { 29, 206, 58, 25 }, { 92, 206, 58, 25 },
          { 196, 206, 50, 25 }, { 225, 400, 575, 750 }, 62, 93 },
    };

    for (const auto& l : layouts)
    {
        SCOPED_TRACE (l.scale);
        settings.reset();
        auto& s = open (l.scale);
        s.setSize (l.width, l.height);
        // At 1.25 the component already measures 900 x 250, so setSize changes nothing; resized is
        // called directly so it is laid out either way.
        s.resized();

        EXPECT_EQ (s.getPowerLabel().getBounds(), l.label);
        EXPECT_EQ (s.getPowerButton().getBounds(), l.power);
        EXPECT_EQ (s.getInputButton().getBounds(), l.input);
        EXPECT_EQ (s.getOutputButton().getBounds(), l.output);
        EXPECT_EQ (s.getFreezeButton().getBounds(), l.freeze);

        KRT_FFT_RotarySlider* knobs[] = { &s.getResolutionSlider(), &s.getSpeedSlider(), &s.getSlopeSlider(),
                                          &s.getZoomSlider() };

        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (knobs[k]->getBounds(), juce::Rectangle<int> (l.knobXs[k], l.knobY, l.knobSize, l.knobSize));
    }
}

/** What of its text a label draws, laid out as the look-and-feel draws it: fitted into the label less its border, on
    as many lines as the room's height holds, squeezed down to the smallest horizontal scale, then cut with an
    ellipsis. Empty when the text would be cut or broken over lines. */
juce::String textDrawnWhole (juce::Label& label)
{
    auto& lf = label.getLookAndFeel();
    const auto font = lf.getLabelFont (label);
    // The room is the label's bounds less the border the look-and-feel gives it, as the label is
    // drawn.
    const auto area = lf.getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    juce::GlyphArrangement glyphs;
    // Lines allowed are the room's height over the font's height, at least one; the label's
    // minimum horizontal scale lets the text squeeze before it is cut.
    glyphs.addFittedText (font, label.getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          label.getJustificationType(), juce::jmax (1, (int) (area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

    juce::String drawn;

    for (auto& glyph : glyphs)
    {
        // A glyph on another baseline than the first means the text broke over lines. Empty text
        // has no glyphs, so getGlyph (0) is never reached.
        if (glyph.getBaselineY() != glyphs.getGlyph (0).getBaselineY())
            return {};

        drawn << juce::String::charToString (glyph.getCharacter());
    }

    return drawn;
}

void collectLabels (juce::Component& c, std::vector<juce::Label*>& out)
{
    for (auto* child : c.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            out.push_back (label);

        // Recurses into every child, labels included, so labels nested at any depth are collected.
        collectLabels (*child, out);
    }
}

// Every label of the window, names, scales, the power caption and the value boxes at the ends of their ranges (the
// longest value texts), is drawn whole at every size the window takes.
TEST_F (SettingsFixture, EveryLabelIsDrawnWholeAtEverySize)
{
    // The first row holds the lower ends of SPEED, SLOPE and ZOOM, and the second the upper ends.
    const double ends[][3] = { { 0.0, -6.0, -120.0 }, { 1.0, 6.0, -30.0 } };   // SPEED, SLOPE, ZOOM

    for (const auto scale : { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0 })
    {
        for (const auto& end : ends)
        {
            SCOPED_TRACE ("scale " + juce::String (scale) + ", SLOPE " + juce::String (end[1]));
            settings.reset();
            manager.setNonAutomatableParamValue (nullptr, analyserSpeed, end[0]);
            manager.setNonAutomatableParamValue (nullptr, analyserSlope, end[1]);
            manager.setNonAutomatableParamValue (nullptr, analyserZoom, end[2]);
            auto& s = open (scale);
            // Each scale uses the window's own size for it, as the window would lay out the
            // component.
            s.setSize (SveFftSettingsWindow::sizeForScale ((float) scale).getWidth(),
                       SveFftSettingsWindow::sizeForScale ((float) scale).getHeight());
            pumpPending();

            std::vector<juce::Label*> labels;
            collectLabels (s, labels);
            // 26 labels: one power caption, four knob names, 7 + 2 + 5 + 4 scale labels, and three
            // value boxes.
            ASSERT_EQ (labels.size(), 1u + 4u + (7u + 2u + 5u + 4u) + 3u);   // power, names, scales, value boxes

            for (auto* label : labels)
            {
                const auto text = label->getText().trim();
                const auto font = label->getLookAndFeel().getLabelFont (*label);
                const auto room = label->getLookAndFeel().getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds());
                // On a mismatch it reports the text's width against the room, to show how much was
                // missing.
                EXPECT_EQ (textDrawnWhole (*label), text)
                    << "\"" << text << "\" is " << font.getStringWidthFloat (text) << " px wide at " << font.getHeight()
                    << " px, room " << room.getWidth() << " x " << room.getHeight() << " in " << label->getBounds().toString();
            }
        }
    }
}

TEST_F (SettingsFixture, PaintsAGradientWithADarkerBand)
{
    auto& s = open (1.0);
    s.setSize (720, 200);
    const auto image = render (s);

    // The top left is the gradient's start colour, within 2 per channel.
    EXPECT_TRUE (pixelNear (image, 5, 0, juce::Colour (0xff27272c), 2));
    // the band covers the lowest quarter: 50 px at 200
    EXPECT_LT (colourAt (image, 5, 150).getBrightness() + 0.02f, colourAt (image, 5, 149).getBrightness());
}

TEST_F (SettingsFixture, EveryControlCarriesItsHelpText)
{
    auto& s = open();
    const std::pair<juce::SettableTooltipClient*, const char*> texts[] = {
        { &s.getPowerButton(), "POWER BUTTON - opens the analyzer and chart panel." },
        { &s.getResolutionSlider(), "RESOLUTION SWITCH - changes the resolution of analyzer frequencies. Higher resolution "
                                    "increases CPU usage but displays lower frequencies more precisely." },
        { &s.getSpeedSlider(), "SPEED SLIDER - changes the fall speed of the analyzer in the gain domain." },
        { &s.getFreezeButton(), "FREEZE BUTTON - when activated, it sets the fall speed to zero, so the analyzer always "
                                "shows the highest gain values. In this case, changing the SPEED SLIDER has no effect." },
        { &s.getSlopeSlider(), "TILT SLIDER - adjusts the slope of the spectrum analyzer display around 1kHz. Higher "
                               "frequencies tend to have weaker power compared to lower frequencies. This slider allows "
                               "you to compensate for this difference. The parameter value is expressed in dB per octave." },
        { &s.getZoomSlider(), "ZOOM SLIDER - adjusts the analyzer's gain range in dB." },
        { &s.getInputButton(), "INPUT BUTTON - sets the analyzer to show the input signal." },
        { &s.getOutputButton(), "OUTPUT BUTTON - sets the analyser to show the output signal." },
    };

    // Each tooltip must match the text exactly.
    for (auto& [control, text] : texts)
        EXPECT_EQ (control->getTooltip(), juce::String (text));
}

TEST_F (SettingsFixture, AfterClosingNothingListensAnyMore)
{
    open();
    settings.reset();
    recorder.clear();

    // The test rewrites each of these ids with its current value, and each write logs one event;
    // any component still listening would echo and push the count above the expected 7.
    for (int id = analyserResolution; id <= analyserIoRouteId; ++id)
        manager.setNonAutomatableParamValue (nullptr, id, manager.getNonAutomatableParamValue (id));

    pumpPending();
    EXPECT_EQ (recorder.events().size(), 7u); // only the test's own writes
}
} // namespace
} // namespace solvanor::test
