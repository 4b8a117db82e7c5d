#pragma once

#include "KRT_FFT_RotarySlider.h"
#include "SveFftInputFftButton.h"
#include "SveFftMainButton.h"
#include "SveFftTextButton.h"

#include <params/SolvaneParamsManager.h>

#include <optional>

/** The content of the analyser settings window: the power switch, the RESOLUTION, SPEED, SLOPE and
    ZOOM knobs, Freeze and the Input and Output route switches.

    It keeps no settings of its own: each control writes its non-automatable parameter ("ANALYSER
    RESOLUTION" to "ANALYSER I/O ROUTE ID") with this component as the source when the user
    operates it, and follows the parameter whenever anything else changes it. The layout follows "SCALE FACTOR" at every resize.
    Message thread only. */
class SveFftSettingsComponent : public juce::Component,
                                private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit SveFftSettingsComponent (SolvaneParamsManager& paramsManager);

    /** Leaves the listener lists of the seven ids. */
    ~SveFftSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The size at which the component is built (720 x 200 times this). */
    static constexpr float defaultScale = 1.25f;

    /** The route value after a click on Input (flips the input side) or on Output (flips the
        output side); values outside 0..3 have no meaning and give nothing to write. */
    static std::optional<int> routeAfterInputClick (int route) noexcept;
    static std::optional<int> routeAfterOutputClick (int route) noexcept;

    /** The source its parameter writes carry. */
    const TdParamsManager::NonAutomatableParamListener* getParamSource() const noexcept { return this; }

    //==============================================================================
    // The controls, for the opener and for tests.
    juce::Label& getPowerLabel() noexcept { return powerLabel; }
    SveFftMainButton& getPowerButton() noexcept { return powerButton; }
    KRT_FFT_RotarySlider& getResolutionSlider() noexcept { return resolutionSlider; }
    KRT_FFT_RotarySlider& getSpeedSlider() noexcept { return speedSlider; }
    SveFftTextButton& getFreezeButton() noexcept { return freezeButton; }
    KRT_FFT_RotarySlider& getSlopeSlider() noexcept { return slopeSlider; }
    KRT_FFT_RotarySlider& getZoomSlider() noexcept { return zoomSlider; }
    SveFftInputFftButton& getInputButton() noexcept { return inputButton; }
    SveFftInputFftButton& getOutputButton() noexcept { return outputButton; }

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** Installs the value texts of SPEED, SLOPE and ZOOM and shows them once. */
    void defineSliderTextBoxes();

    void write (int id, const juce::var& value);
    void writeRoute (std::optional<int> (*next) (int) noexcept);

    SolvaneParamsManager& params;
    juce::Label powerLabel;
    SveFftMainButton powerButton;
    KRT_FFT_RotarySlider resolutionSlider;
    KRT_FFT_RotarySlider speedSlider;
    SveFftTextButton freezeButton;
    KRT_FFT_RotarySlider slopeSlider;
    KRT_FFT_RotarySlider zoomSlider;
    SveFftInputFftButton inputButton;
    SveFftInputFftButton outputButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSettingsComponent)
};
