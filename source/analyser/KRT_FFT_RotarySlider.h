#pragma once

#include "SveFftSlider.h"
#include "SveFftSliderLAF.h"

/** The analyser's rotary knob: vertical drag over 250 pixels for the whole range (fine modifier:
    fineFactor times as far), a reset click, clicks on scale dots and scale labels that jump to
    their values, and a hit area limited to the inscribed circle. Its look is its own
    SveFftSliderLAF, re-rendered at every setSliderBounds.

    Owner's order: construct, defineSliderParams, addSliderToParent, then setSliderBounds at every
    layout. Message thread only. */
class KRT_FFT_RotarySlider : public SveFftSlider
{
public:
    KRT_FFT_RotarySlider();
    ~KRT_FFT_RotarySlider() override;

    /** Adds the name label, the scale labels, the knob and (hidden) the value label to the parent,
        in that order, so the knob covers its labels and the value label covers the knob. */
    void addSliderToParent (juce::Component* parent);

    /** The knob becomes a min(width, height) square at (x, y); its images are rendered for that
        size and its labels placed around it. */
    void setSliderBounds (const int& x, const int& y, const int& width, const int& height) override;
    void setSliderAffineTransform (const juce::AffineTransform&) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Only inside the inscribed circle. */
    bool hitTest (int x, int y) override;

    const SveFftSliderLAF& getKnobLookAndFeel() const noexcept { return knobLookAndFeel; }
    int getHoveredScaleIndex() const noexcept { return hoveredScaleIndex; }

    /** Pixels of vertical drag per unit of normalised position: 250 px span the range. */
    static constexpr float dragProportionPerPixel = 0.004f;

private:
    SveFftSliderLAF knobLookAndFeel;
    juce::int16 hoveredScaleIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRT_FFT_RotarySlider)
};
