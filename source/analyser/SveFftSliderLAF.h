#pragma once

#include "SveFftKnobGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The look of an analyser knob: a metal cap with a black pointer bar, a fixed sheen over it, a
    drop shadow and a ring of scale dots. Everything but the pointer is rendered into images by
    renderKnob() when the knob's size changes; drawRotarySlider() only composes them, turning the
    pointer. Message thread only. */
class SveFftSliderLAF : public juce::LookAndFeel_V4
{
public:
    SveFftSliderLAF() = default;

    /** Ignores the rectangle and the slider: draws the cached images at the knob's origin and the
        pointer at the angle of sliderPosition. Draws nothing before the first renderKnob(). */
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosition,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** Rebuilds the geometry, the images, the pointer path and the scale hit areas for a knob of the
        given side. Fine dots (39 between the ends) are drawn only for ranges finer than whole steps;
        each scale label gets a dot, whose outline becomes its hit area. */
    void renderKnob (int knobSize, double interval, int numScaleLabels, float startAngle, float endAngle);

    const SveFftKnobGeometry& getGeometry() const noexcept { return geometry; }

    /** One dot outline per scale label, in knob coordinates. */
    const std::vector<juce::Path>& getScaleHitAreas() const noexcept { return scaleHitAreas; }

    const juce::Image& getScaleImage() const noexcept { return scaleImage; }
    const juce::Image& getCapImage() const noexcept { return capImage; }

private:
    void renderSheen();
    void renderPointer();
    void renderCap();
    void renderScale (double interval, int numScaleLabels, float startAngle, float endAngle);
    void renderShadow();

    SveFftKnobGeometry geometry;
    std::vector<juce::Path> scaleHitAreas;
    juce::Image scaleImage;
    juce::Image shadowImage;
    juce::Image sheenImage;
    juce::Image capImage;
    juce::Path pointer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSliderLAF)
};
