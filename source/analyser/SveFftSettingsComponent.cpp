/*
 * Builds the analyser settings panel and keeps it in step with seven non-automatable parameters in
 * both directions. Each control's callback writes its parameter through write(), with this
 * component as the source. Parameter changes come back through nonAutomatableParamValueChanged,
 * which sets the knobs with an asynchronous notification and sets the buttons without one, so
 * button updates fire no click handlers. The Input and Output buttons do not keep their own state:
 * writeRoute computes the next route from the stored parameter, and both toggles are set again
 * from it. resized() places every control from the scale-factor parameter rather than from the
 * component's size.
 */
#include "SveFftSettingsComponent.h"

#include "SveFftKnobGeometry.h"
#include "SveFftValueTexts.h"

#include <lookandfeel/SveLafHelpers.h>
#include <lookandfeel/Sve_GUI.h>
#include <params/ParamData.h>

namespace
{
using namespace ParamData;

/** The ids the component follows, in the order it registers for them. */
constexpr int followedIds[] = { analyserOnOff, analyserResolution, analyserSpeed, analyserFreeze,
                                analyserSlope, analyserZoom, analyserIoRouteId };

int floorToInt (float v) noexcept
{
    // The cast truncates toward zero, which matches floor for the non-negative layout values here:
    // 18.75 gives 18.
    return (int) v;
}

// In the route encoding, 0 is input only, 1 is output only, 2 is both and 3 is neither; so 2
// lights both buttons and 3 lights none.
bool isInputOn (int route) noexcept { return route == 0 || route == 2; }
bool isOutputOn (int route) noexcept { return route == 1 || route == 2; }
} // namespace

SveFftSettingsComponent::SveFftSettingsComponent (SolvaneParamsManager& paramsManager) : params (paramsManager)
{
    addAndMakeVisible (powerButton);
    // onClick runs after the click has flipped the toggle, so the new state is written.
    powerButton.onClick = [this] { write (analyserOnOff, powerButton.getToggleState()); };
    powerButton.setTooltip ("POWER BUTTON - opens the analyzer and chart panel.");

    powerLabel.setEditable (false, false);
    powerLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb3b6bd));
    powerLabel.setJustificationType (juce::Justification::centred);
    powerLabel.setText ("POWER", juce::dontSendNotification);
    addAndMakeVisible (powerLabel);

    resolutionSlider.defineSliderParams ("RESOLUTION", { "min", "", "", "", "", "", "max" },
                                         juce::NormalisableRange<double> (6.0, 12.0, 1.0), 10.0f, 0.1f, false);
    // The knob steps by 1 from 6 to 12, and roundToInt makes sure the parameter receives an
    // integer.
    resolutionSlider.onValueChange = [this] { write (analyserResolution, juce::roundToInt (resolutionSlider.getValue())); };
    resolutionSlider.addSliderToParent (this);
    resolutionSlider.setTooltip ("RESOLUTION SWITCH - changes the resolution of analyzer frequencies. Higher resolution "
                                 "increases CPU usage but displays lower frequencies more precisely.");

    speedSlider.defineSliderParams ("SPEED", { "slow", "fast" }, juce::NormalisableRange<double> (0.0, 1.0, 0.01),
                                    0.75f, 0.1f, true);
    speedSlider.onValueChange = [this] { write (analyserSpeed, speedSlider.getValue()); };
    speedSlider.addSliderToParent (this);
    speedSlider.setTooltip ("SPEED SLIDER - changes the fall speed of the analyzer in the gain domain.");

    freezeButton.setButtonText ("Freeze");
    freezeButton.onClick = [this] { write (analyserFreeze, freezeButton.getToggleState()); };
    addAndMakeVisible (freezeButton);
    freezeButton.setTooltip ("FREEZE BUTTON - when activated, it sets the fall speed to zero, so the analyzer always "
                             "shows the highest gain values. In this case, changing the SPEED SLIDER has no effect.");

    slopeSlider.defineSliderParams ("SLOPE", { "-6dB", "-3dB", "0dB", "3dB", "6dB" },
                                    juce::NormalisableRange<double> (-6.0, 6.0, 0.1), 0.0f, 0.1f, true);
    slopeSlider.onValueChange = [this] { write (analyserSlope, slopeSlider.getValue()); };
    slopeSlider.addSliderToParent (this);
    slopeSlider.setTooltip ("TILT SLIDER - adjusts the slope of the spectrum analyzer display around 1kHz. Higher "
                            "frequencies tend to have weaker power compared to lower frequencies. This slider allows "
                            "you to compensate for this difference. The parameter value is expressed in dB per octave.");

    zoomSlider.defineSliderParams ("ZOOM", { "120dB", "90dB", "60dB", "30dB" },
                                   juce::NormalisableRange<double> (-120.0, -30.0, 0.1), -90.0f, 0.1f, true);
    zoomSlider.onValueChange = [this] { write (analyserZoom, zoomSlider.getValue()); };
    zoomSlider.addSliderToParent (this);
    zoomSlider.setTooltip ("ZOOM SLIDER - adjusts the analyzer's gain range in dB.");

    inputButton.setButtonText ("Input");
    inputButton.onClick = [this] { writeRoute (&routeAfterInputClick); };
    addAndMakeVisible (inputButton);
    inputButton.setTooltip ("INPUT BUTTON - sets the analyzer to show the input signal.");

    outputButton.setButtonText ("Output");
    outputButton.onClick = [this] { writeRoute (&routeAfterOutputClick); };
    addAndMakeVisible (outputButton);
    outputButton.setTooltip ("OUTPUT BUTTON - sets the analyser to show the output signal.");

    defineSliderTextBoxes();

    setAlwaysOnTop (true);
    // With defaultScale 1.25, the component is built at 900 x 250.
    setSize ((int) (720.0f * defaultScale), (int) (200.0f * defaultScale));

    // Listeners are registered after every control is built, so a callback made during
    // registration finds them all ready.
    for (int id : followedIds)
        params.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
}

SveFftSettingsComponent::~SveFftSettingsComponent()
{
    // The destructor leaves the listener list of the same seven ids it registered for.
    for (int id : followedIds)
        params.removeNonAutomatableParamListener (this, id);
}

std::optional<int> SveFftSettingsComponent::routeAfterInputClick (int route) noexcept
{
    // Any value outside 0..3 gives no result, so writeRoute writes nothing.
    if (route < 0 || route > 3)
        return std::nullopt;

    // XOR with 3 flips the input side: 0 (input) becomes 3 (neither), 1 (output) becomes 2 (both),
    // 2 becomes 1 and 3 becomes 0.
    return route ^ 3;
}

std::optional<int> SveFftSettingsComponent::routeAfterOutputClick (int route) noexcept
{
    if (route < 0 || route > 3)
        return std::nullopt;

    // XOR with 2 flips the output side: 0 (input) becomes 2 (both), 1 (output) becomes 3
    // (neither), 2 becomes 0 and 3 becomes 1.
    return route ^ 2;
}

void SveFftSettingsComponent::defineSliderTextBoxes()
{
    // Text that is no number leaves the value alone and shows it again.
    speedSlider.textFromValueFunction = [] (double v) { return SveFftValueTexts::speedToText (v); };
    speedSlider.valueFromTextFunction = [this] (const juce::String& text)
    {
        if (auto v = SveFftValueTexts::speedFromText (text))
            return *v;

        // Unreadable text triggers valueChanged so the box shows the current value again;
        // returning that value leaves the knob unchanged.
        speedSlider.valueChanged();
        return speedSlider.getValue();
    };

    slopeSlider.textFromValueFunction = [] (double v) { return SveFftValueTexts::slopeToText (v); };
    slopeSlider.valueFromTextFunction = [this] (const juce::String& text)
    {
        if (auto v = SveFftValueTexts::slopeFromText (text))
        {
            // When the typed text names the value the knob already has, valueChanged is called so
            // the box is redrawn in the knob's own text format, as it is for unreadable text.
            if (*v == slopeSlider.getValue())
                slopeSlider.valueChanged();

            return *v;
        }

        slopeSlider.valueChanged();
        return slopeSlider.getValue();
    };

    zoomSlider.textFromValueFunction = [] (double v) { return SveFftValueTexts::zoomToText (v); };
    zoomSlider.valueFromTextFunction = [this] (const juce::String& text)
    {
        if (auto v = SveFftValueTexts::zoomFromText (text))
            return *v;

        zoomSlider.valueChanged();
        return zoomSlider.getValue();
    };

    // Each value box gets its formatted text once, before any parameter callback arrives.
    speedSlider.valueChanged();
    slopeSlider.valueChanged();
    zoomSlider.valueChanged();
}

void SveFftSettingsComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    auto follow = [] (KRT_FFT_RotarySlider& knob, const juce::var& v)
    {
        // The value is narrowed to float before reaching the knob, so 0.1 arrives as about
        // 0.100000001490116.
        knob.setValue ((double) (float) (double) v, juce::sendNotificationAsync);
    };

    switch (id)
    {
        case analyserResolution: follow (resolutionSlider, value); break;
        case analyserSpeed: follow (speedSlider, value); break;
        case analyserSlope: follow (slopeSlider, value); break;
        case analyserZoom: follow (zoomSlider, value); break;
        // Button states are set without notification, so following a parameter change does not
        // fire onClick and write the value back.
        case analyserFreeze: freezeButton.setToggleState ((bool) value, juce::dontSendNotification); break;
        case analyserOnOff: powerButton.setToggleState ((bool) value, juce::dontSendNotification); break;
        case analyserIoRouteId:
        {
            // Both route buttons are set from the single route value, which keeps them consistent
            // with each other.
            const int route = (int) value;
            inputButton.setToggleState (isInputOn (route), juce::dontSendNotification);
            outputButton.setToggleState (isOutputOn (route), juce::dontSendNotification);
            break;
        }
        default: break;
    }
}

void SveFftSettingsComponent::write (int id, const juce::var& value)
{
    // The write carries this component as its source.
    params.setNonAutomatableParamValue (this, id, value);
}

void SveFftSettingsComponent::writeRoute (std::optional<int> (*next) (int) noexcept)
{
    // The new route comes from the parameter, not from the button's own state.
    if (auto route = next ((int) params.getNonAutomatableParamValue (analyserIoRouteId)))
        write (analyserIoRouteId, *route);
}

void SveFftSettingsComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff27272c), 0.0f, 0.0f,
                                             juce::Colour (0xff181419), 0.0f, h, false));
    g.fillAll();

    // The bottom quarter of the panel is covered by a translucent black band.
    const int r = SveLafHelpers::roundEven (0.25f * h);
    g.setColour (juce::Colour (0x40000000));
    g.fillRect (0.0f, h - (float) r, w, (float) r);
}

void SveFftSettingsComponent::resized()
{
    // The layout scale comes from the parameter; at 1.25 the values below are the ones given.
    const auto s = (float) (double) params.getNonAutomatableParamValue (scaleFactor);
    const auto H = (float) getHeight();

    powerLabel.setFont (Sve_GUI::td_latoFont().withHeight (17.0f * s));
    powerLabel.setBorderSize (SveFftKnobGeometry::labelBorder (s));
    // At s = 1.25 the label is placed at (50, 18) with a size of 93 x 25.
    powerLabel.setBounds (floorToInt (40.0f * s), floorToInt (15.0f * s), floorToInt (75.0f * s), floorToInt (20.0f * s));

    // The button is 70s square, 87 pixels at s = 1.25, at (55, 67).
    const int powerSide = floorToInt (75.0f * s - 5.0f * s);
    powerButton.setBounds (floorToInt (40.0f * s + 4.0f * s), floorToInt (4.0f * s + (30.0f * s + 20.0f * s)),
                           powerSide, powerSide);

    KRT_FFT_RotarySlider* knobs[] = { &resolutionSlider, &speedSlider, &slopeSlider, &zoomSlider };

    // Knob k sits at x = 40s + 140k s, which at s = 1.25 gives 225, 400, 575 and 750; each is 93
    // pixels square at y 62.
    for (int k = 1; k <= 4; ++k)
        knobs[k - 1]->setSliderBounds (floorToInt (40.0f * s + (float) k * (65.0f * s + 75.0f * s)),
                                       floorToInt (30.0f * s + 20.0f * s), floorToInt (75.0f * s),
                                       floorToInt (75.0f * s));

    // The button row is measured up from the component's bottom: at a height of 250 and s = 1.25
    // it starts at y 206 and is 25 pixels tall.
    const int buttonY = floorToInt (H - 20.0f * s - 15.0f * s);
    const int buttonHeight = floorToInt (20.0f * s);
    const int routeWidth = SveLafHelpers::roundEven (1.15f * (40.0f * s));

    inputButton.setBounds (SveLafHelpers::roundEven (23.0f * s), buttonY, routeWidth, buttonHeight);
    // Output starts 4s to the right of Input's right edge and has the same width.
    outputButton.setBounds (floorToInt ((float) inputButton.getRight() + 4.0f * s), buttonY, routeWidth, buttonHeight);
    // Freeze is 40s wide and sits at x = 164s minus roundEven (7s).
    freezeButton.setBounds (floorToInt (3.0f * (40.0f * s) - (float) SveLafHelpers::roundEven (7.0f * s) + 11.0f * (4.0f * s)),
                            buttonY, floorToInt (40.0f * s), buttonHeight);
}
