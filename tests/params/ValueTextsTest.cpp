/*
 * Checks the display texts and unit suffixes that ValueTexts gives per parameter id. Each row
 * calls the id's text function at once on a real value and compares the exact text; getParamSuffix
 * is compared per id.
 */
#include <params/ValueTexts.h>

#include <gtest/gtest.h>

namespace
{
// One row: a parameter id, the real value passed to that id's text function, and the exact text
// expected back.
struct TextCase
{
    int id;
    float value;
    const char* text;
};
} // namespace

TEST (ValueTexts, TextOfEachFormat)
{
    // Edge rows: 0.5 at id 0 still shows STEREO; positive gains carry a plus sign but 0 dB does
    // not; kHz rows sit at or below the value, so 2018 Hz shows 2.01 kHz and 4400 Hz shows 4.39
    // kHz; id -1 shows two decimals like id 85.
    const std::vector<TextCase> cases {
        { 0, 0.0f, "STEREO" }, { 0, 1.0f, "MS MODE" }, { 0, 2.0f, "DUAL MONO" }, { 0, 0.5f, "STEREO" },
        { 1, 1.0f, "ENGAGED" }, { 2, 0.3f, "OFF" },
        { 3, 1.5f, "+1.5 dB" }, { 3, 0.0f, "0.0 dB" }, { 4, -10.0f, "-10.0 dB" },
        { 5, 1.0f, "BYPASSED" }, { 48, 0.4f, "ON" }, { 48, 0.6f, "BYPASSED" },
        { 7, 240.0f, "240 Hz" }, { 9, 37.0f, "37 %" },
        { 13, 38000.0f, "38 kHz" }, { 14, 2000.0f, "2 kHz" },
        { 17, 132.0f, "132 Hz" },
        { 19, -0.3f, "-0.3 dB" }, { 20, 0.1f, "+0.1 dB" }, { 44, 15.0f, "+15.0 dB" },
        { 21, 0.1f, "WIDE" }, { 22, 0.2f, "Q = 0.2" }, { 29, 1.6f, "Q = 1.6" }, { 37, 7.0f, "Q = 7.0" },
        { 38, 4.8f, "Q = 4.8" }, { 46, 10.0f, "SHARP" },
        { 33, 2018.0f, "2.01 kHz" }, { 33, 1998.0f, "1.99 kHz" }, { 34, 10584.0f, "10.58 kHz" },
        { 41, 23064.0f, "23.06 kHz" }, { 33, 2000.0f, "2.00 kHz" }, { 42, 7000.0f, "7.00 kHz" },
        { 33, 4400.0f, "4.39 kHz" }, { 33, 460.0f, "0.46 kHz" }, { 41, 960.0f, "0.96 kHz" },
        { 49, 4.5f, "4.5" }, { 62, 10.0f, "10.0" },
        { 53, 60.0f, "60 Hz" },
        { 57, 0.0f, "SHARP" }, { 58, 10.0f, "BROAD" }, { 57, 5.5f, "5.5" },
        { 59, 28000.0f, "28 kHz" }, { 64, 5000.0f, "5 kHz" },
        { 65, 1.0f, "24db/oct" }, { 66, 0.3f, "12db/oct" },
        { 67, 1.0f, "RESONANT" }, { 68, 0.0f, "NORMAL" },
        { 69, 1.0f, "LOCKED" }, { 80, 0.3f, "UNLOCKED" },
        { 70, 1.0f, "ON" }, { 82, 0.3f, "OFF" },
        { 72, 1.0f, "SHELF" }, { 84, 0.3f, "PEAK" },
        { 85, 3.0f, "3.00" }, { -1, 3.0f, "3.00" }, { 86, 0.5f, "0.50" },
    };

    // The streamed id and value name the failing row, since every row shares one assertion.
    for (const auto& c : cases)
        EXPECT_EQ (ValueTexts::getFloatToTextFunction (c.id) (c.value), juce::String (c.text)) << "id " << c.id << " value " << c.value;
}

TEST (ValueTexts, SuffixesNameTheUnitOfTypedValues)
{
    // Ids whose values show as words, such as 5 and 65, expect an empty suffix; the Q ids 21 and
    // 46 expect q.
    const std::vector<std::pair<int, const char*>> cases { { 3, "dB" }, { 44, "dB" }, { 9, "%" }, { 7, "Hz" }, { 13, "Hz" },
                                                           { 42, "Hz" }, { 64, "Hz" }, { 21, "q" }, { 46, "q" },
                                                           { 65, "" }, { 66, "" }, { 5, "" }, { 85, "" }, { 57, "" } };

    for (auto [id, suffix] : cases)
        EXPECT_EQ (ValueTexts::getParamSuffix (id), juce::String (suffix)) << "id " << id;
}
