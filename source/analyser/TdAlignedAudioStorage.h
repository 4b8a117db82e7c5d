#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Cache-line aligned sample storage that an AudioBuffer refers to. Every channel starts on a
    64-byte boundary, so block copies into the buffer take the fast path of memcpy; with JUCE's own
    allocation only 16-byte alignment is guaranteed, which makes those copies about half again as
    slow.

    Not thread-safe: sized on the message thread (or the preparing thread), written afterwards
    through the buffer by whichever single thread owns the data.
*/
class TdAlignedAudioStorage
{
public:
    TdAlignedAudioStorage() = default;
    TdAlignedAudioStorage (TdAlignedAudioStorage&&) = default;   // the samples stay where they are
    TdAlignedAudioStorage& operator= (TdAlignedAudioStorage&&) = default;

    /** Gives buffer numChannels channels of numSamples zeroed, aligned samples held here, and
        marks it clear. Allocates; the previous storage is freed. */
    void allocate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);

private:
    static constexpr size_t alignment = 64;

    std::vector<float> storage;
};
