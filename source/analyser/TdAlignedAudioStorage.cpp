#include "TdAlignedAudioStorage.h"

void TdAlignedAudioStorage::allocate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    constexpr auto floatsPerLine = alignment / sizeof (float);
    const auto channels = static_cast<size_t> (juce::jmax (0, numChannels));
    const auto stride = (static_cast<size_t> (juce::jmax (0, numSamples)) + floatsPerLine - 1) / floatsPerLine * floatsPerLine;

    storage.assign (channels * stride + floatsPerLine, 0.0f);
    auto* first = storage.data();

    while (reinterpret_cast<std::uintptr_t> (first) % alignment != 0)
        ++first;

    // The buffer keeps its own copy of the channel pointers.
    std::vector<float*> channelPointers (channels + 1);

    for (size_t c = 0; c < channels; ++c)
        channelPointers[c] = first + c * stride;

    channelPointers[channels] = first; // never empty: a buffer of no channels still needs a valid array
    buffer.setDataToReferTo (channelPointers.data(), numChannels, numSamples);
    buffer.clear();
}
