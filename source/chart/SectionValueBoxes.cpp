/*
 * Builds each filter section's value box from one ChartTextBox::Kind. The Kind holds four
 * left-channel ids, the section, and the fields with their format and justification. It also holds
 * the engage button bounds, the active and bypassed picture keys, the colour and trailing
 * settings. makeSectionValueBox chooses the box type from the section for either channel, and
 * giveSectionValueBox hands it, with its field count, to the handle.
 */
#include "chart/SectionValueBoxes.h"

#include "graph/ChartHandle.h"
#include "lookandfeel/ImageCacheKeys.h"
#include "lookandfeel/Sve_GUI.h"

namespace
{
using Format = ChartTextBox::Format;
using J = juce::Justification;

// The engage button's area inside a box; the low-pass's sits 3 pixels higher.
const juce::Rectangle<int> engageBounds { 8, 8, 22, 22 };
const juce::Rectangle<int> lpfEngageBounds { 8, 5, 22, 22 };


// The four passive boxes share engage bounds and colour; each bypassed picture's key is its box
// key plus bypassedBoxOffset.
ChartTextBox::Kind passiveKind (std::array<int, 4> ids, int section, std::vector<ChartTextBox::Field> fields, long long key)
{
    return { ids, section, std::move (fields), engageBounds, key, key + ImageCacheKeys::bypassedBoxOffset,
             Sve_GUI::filterPasColour, 0, false };
}

ChartTextBox::Kind parametricKind (ParamData::ParametricEqNo band)
{
    // Each field's first number names a slot of the id array: 1 is frequency, 2 is gain and 3 is
    // bandwidth. Bands 0 and 1 show plain hertz; the others show offset kilohertz.
    const auto n = (int) band;
    const juce::Colour colours[] { Sve_GUI::filterEq1Colour, Sve_GUI::filterEq2Colour, Sve_GUI::filterEq3Colour,
                                   Sve_GUI::filterEq4Colour };
    // Keys and sections step with the band; e.g. eq3, n 2, takes eq1Box + 2 and ParamData::eq1L
    // shifted left by 2.
    const auto key = ImageCacheKeys::eq1Box + n;
    return { { ParamIds::eqBypass (n, 0), ParamIds::eqFrequency (n, 0), ParamIds::eqGain (n, 0),
               ParamIds::eqBandwidth (n, 0) },
             ParamData::eq1L << n,
             { { 1, n < 2 ? Format::hertz : Format::offsetKilohertz, J::centredBottom },
               { 2, Format::plain, J::centred },
               { 3, Format::bandwidth, J::centredTop } },
             engageBounds, key, key + ImageCacheKeys::bypassedBoxOffset, colours[n], 0, false };
}
} // namespace

// The high-pass has no gain: -1 fills slot 2 and no field shows it, while slot 3 holds the
// resonance shown as a percent.
HpfChartTextBox::HpfChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    { { ParamIds::hpfBypassL, ParamIds::hpfFrequencyL, -1, ParamIds::hpfResonanceL },
                      ParamData::hpfL,
                      { { 1, Format::hertz, J::centred }, { 3, Format::percent, J::centred } },
                      engageBounds, ImageCacheKeys::hpfBox, ImageCacheKeys::hpfBox + ImageCacheKeys::bypassedBoxOffset,
                      Sve_GUI::filterHpfColour, 0, false })
{
}

// The low-pass shows its frequency alone, in whole kilohertz, and passes 20 where the other boxes
// pass 0.
LpfChartTextBox::LpfChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    { { ParamIds::lpfBypassL, ParamIds::lpfFrequencyL, -1, -1 },
                      ParamData::lpfL,
                      { { 1, Format::wholeKilohertz, J::centred } },
                      lpfEngageBounds, ImageCacheKeys::lpfBox, ImageCacheKeys::lpfBox + ImageCacheKeys::bypassedBoxOffset,
                      Sve_GUI::filterLpfColour, 20, false })
{
}

ParametricChartTextBox::ParametricChartTextBox (SolvaneParamsManager& m, int channel, ParamData::ParametricEqNo band,
                                                ChartHandle& handle)
    : ChartTextBox (m, channel, handle, parametricKind (band))
{
}

// Only the high boost shows a third row, its bandwidth, in a format of its own.
PassiveHibChartTextBox::PassiveHibChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    passiveKind ({ ParamIds::pulBypassL, ParamIds::pulHiBoostFrequencyL, ParamIds::pulHiBoostL,
                                   ParamIds::pulHiBoostBandwidthL },
                                 ParamData::hiBoostL,
                                 { { 1, Format::wholeKilohertz, J::centredBottom },
                                   { 2, Format::plain, J::centred },
                                   { 3, Format::highBoostBandwidth, J::centredTop } },
                                 ImageCacheKeys::highBoostBox))
{
}

PassiveHicChartTextBox::PassiveHicChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    passiveKind ({ ParamIds::pulBypassL, ParamIds::pulHiCutFrequencyL, ParamIds::pulHiCutL, -1 },
                                 ParamData::hiCutL,
                                 { { 1, Format::wholeKilohertz, J::centredBottom }, { 2, Format::plain, J::centredTop } },
                                 ImageCacheKeys::highCutBox))
{
}

PassiveLobChartTextBox::PassiveLobChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    passiveKind ({ ParamIds::pulBypassL, ParamIds::pulLoFrequencyL, ParamIds::pulLoBoostL, -1 },
                                 ParamData::loBoostL,
                                 { { 1, Format::hertz, J::centredBottom }, { 2, Format::plain, J::centredTop } },
                                 ImageCacheKeys::lowBoostBox))
{
}

PassiveLocChartTextBox::PassiveLocChartTextBox (SolvaneParamsManager& m, int channel, ChartHandle& handle)
    : ChartTextBox (m, channel, handle,
                    [] {
                        // Of the four passive boxes sharing pulBypassL, only the low cut sets
                        // registersBypassLast.
                        auto k = passiveKind ({ ParamIds::pulBypassL, ParamIds::pulLoFrequencyL, ParamIds::pulLoCutL, -1 },
                                              ParamData::loCutL,
                                              { { 1, Format::hertz, J::centredBottom }, { 2, Format::plain, J::centredTop } },
                                              ImageCacheKeys::lowCutBox);
                        k.registersBypassLast = true;
                        return k;
                    }())
{
}

std::unique_ptr<ChartTextBox> makeSectionValueBox (SolvaneParamsManager& m, ParamData::FilterHandleId section, int channel,
                                                   ChartHandle& handle)
{
    // Left and right ids of a section give the same box type, and the channel argument tells them
    // apart; any other section gets no box.
    switch ((int) section)
    {
        case ParamData::hpfL: case ParamData::hpfR: return std::make_unique<HpfChartTextBox> (m, channel, handle);
        case ParamData::lpfL: case ParamData::lpfR: return std::make_unique<LpfChartTextBox> (m, channel, handle);
        case ParamData::eq1L: case ParamData::eq1R: return std::make_unique<ParametricChartTextBox> (m, channel, ParamData::eq1, handle);
        case ParamData::eq2L: case ParamData::eq2R: return std::make_unique<ParametricChartTextBox> (m, channel, ParamData::eq2, handle);
        case ParamData::eq3L: case ParamData::eq3R: return std::make_unique<ParametricChartTextBox> (m, channel, ParamData::eq3, handle);
        case ParamData::eq4L: case ParamData::eq4R: return std::make_unique<ParametricChartTextBox> (m, channel, ParamData::eq4, handle);
        case ParamData::loBoostL: case ParamData::loBoostR: return std::make_unique<PassiveLobChartTextBox> (m, channel, handle);
        case ParamData::loCutL: case ParamData::loCutR: return std::make_unique<PassiveLocChartTextBox> (m, channel, handle);
        case ParamData::hiBoostL: case ParamData::hiBoostR: return std::make_unique<PassiveHibChartTextBox> (m, channel, handle);
        case ParamData::hiCutL: case ParamData::hiCutR: return std::make_unique<PassiveHicChartTextBox> (m, channel, handle);
        default: return nullptr;
    }
}

void giveSectionValueBox (ChartHandle& handle)
{
    auto box = makeSectionValueBox (handle.manager, handle.section, handle.channel, handle);
    // With no box, the handle is given a null box and zero fields.
    const auto fields = box != nullptr ? box->getNumFields() : 0;
    handle.setValueBox (std::move (box), fields);
}
