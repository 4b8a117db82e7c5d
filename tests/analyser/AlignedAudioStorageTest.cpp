/*
 * Checks that TdAlignedAudioStorage::allocate gives the buffer three channels of the length asked.
 * Each channel must start on a 64-byte boundary and hold only zeros, and the buffer must be marked
 * cleared.
 */
#include "analyser/TdAlignedAudioStorage.h"

#include <gtest/gtest.h>

TEST (AlignedAudioStorage, EveryChannelStartsOnACacheLineAndStartsClear)
{
    TdAlignedAudioStorage storage;
    juce::AudioBuffer<float> buffer (1, 8); // owned data first: it gives way to the storage

    // The same storage and buffer are reused as sizes grow and then shrink to a single sample.
    for (auto samples : { 511, 512, 2048, 1 })
    {
        SCOPED_TRACE (samples);
        storage.allocate (buffer, 3, samples);
        ASSERT_EQ (buffer.getNumChannels(), 3);
        ASSERT_EQ (buffer.getNumSamples(), samples);
        EXPECT_TRUE (buffer.hasBeenCleared());

        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.getReadPointer (c)) % 64, 0u);
            EXPECT_EQ (buffer.getMagnitude (c, 0, samples), 0.0f);
        }

        // Channels do not overlap.
        buffer.setSample (0, samples - 1, 1.0f);
        // A 1 written at channel 0's last sample must not show at channel 1's first sample.
        EXPECT_EQ (buffer.getSample (1, 0), 0.0f);
    }
}
