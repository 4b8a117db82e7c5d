#pragma once

#include "IOMeterPeak.h"
#include "lookandfeel/CachedPathFill.h"

#include <memory>
#include <vector>

/** An LED-style level bar: a column of diodes lit from the bottom up to the level, each lit diode in the colour of
    its height on a red-to-green gradient, the rest dark. Opaque.

    Message thread only. */
class IOMeter : public IOMeterPeak
{
public:
    explicit IOMeter (int channelType);
    ~IOMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The diode outlines, top first. */
    const std::vector<juce::Path>& getDiodes() const noexcept { return diodes; }

    static inline const juce::Colour darkDiodeColour { 0xff212121 };
    static inline const juce::Colour topColour { 0xffcc0000 };
    static inline const juce::Colour bottomColour { 0xff007000 };

private:
    juce::ColourGradient litGradient;
    std::vector<juce::Path> diodes;
    std::vector<std::unique_ptr<CachedPathFill>> diodeFills;   // one per diode: meters repaint at every level change

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
