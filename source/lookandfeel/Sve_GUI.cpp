/*
 * Serves eight embedded typefaces, Carlito and Lato in four styles each, as juce::Font copies. The
 * first call to any accessor creates the SveFontSet singleton, which builds all eight fonts from
 * binary data at once. JUCE's shutdown deletion then releases them. Each accessor returns a copy
 * of one font from that set.
 */
#include "Sve_GUI.h"

#include <FontBinaryData.h>

namespace
{
juce::Font makeFont (const char* data, int size)
{
    // Builds the typeface from the embedded bytes rather than from installed system fonts.
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}

/** The eight fonts, made once on first use and released when JUCE shuts down (a typeface outliving
    JUCE's font machinery would be torn down in no defined order). Message thread only. */
class SveFontSet : private juce::DeletedAtShutdown
{
public:
    SveFontSet() = default;
    // Clearing the instance pointer on deletion lets a later getInstance build a fresh set instead
    // of handing back a deleted one.
    ~SveFontSet() override { clearSingletonInstance(); }

    // With false, a call made after the shutdown deletion recreates the set rather than failing.
    JUCE_DECLARE_SINGLETON (SveFontSet, false)

    const juce::Font calibri { makeFont (FontBinaryData::CarlitoRegular_ttf, FontBinaryData::CarlitoRegular_ttfSize) };
    const juce::Font calibriBold { makeFont (FontBinaryData::CarlitoBold_ttf, FontBinaryData::CarlitoBold_ttfSize) };
    const juce::Font calibriItalic { makeFont (FontBinaryData::CarlitoItalic_ttf, FontBinaryData::CarlitoItalic_ttfSize) };
    const juce::Font calibriItalicBold { makeFont (FontBinaryData::CarlitoBoldItalic_ttf, FontBinaryData::CarlitoBoldItalic_ttfSize) };
    const juce::Font lato { makeFont (FontBinaryData::LatoRegular_ttf, FontBinaryData::LatoRegular_ttfSize) };
    const juce::Font latoBold { makeFont (FontBinaryData::LatoBold_ttf, FontBinaryData::LatoBold_ttfSize) };
    const juce::Font latoItalic { makeFont (FontBinaryData::LatoItalic_ttf, FontBinaryData::LatoItalic_ttfSize) };
    const juce::Font latoItalicBold { makeFont (FontBinaryData::LatoBoldItalic_ttf, FontBinaryData::LatoBoldItalic_ttfSize) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFontSet)
};

JUCE_IMPLEMENT_SINGLETON (SveFontSet)

const SveFontSet& fonts()
{
    return *SveFontSet::getInstance();
}
} // namespace

namespace Sve_GUI
{
juce::Font td_calibriFont() { return fonts().calibri; }
juce::Font td_calibriFontBold() { return fonts().calibriBold; }
juce::Font td_calibriFontItalic() { return fonts().calibriItalic; }
juce::Font td_calibriFontItalicBold() { return fonts().calibriItalicBold; }
juce::Font td_latoFont() { return fonts().lato; }
juce::Font td_latoBoltFont() { return fonts().latoBold; }
juce::Font td_latoItalicFont() { return fonts().latoItalic; }
juce::Font td_latoItalicBoldFont() { return fonts().latoItalicBold; }
} // namespace Sve_GUI
