#pragma once

#include <cstdint>
#include <vector>

/** The analyser's input layouts: which buses of audio are analysed (the plug-in's input, its
    output), their channel counts, and the stream's sample rate and largest block size.

    Plain data. The processor builds one on the thread that prepares playback and hands it to the
    analyser engine, which keeps its own copy from then on.
*/
struct TdFftBufferSetLayout
{
    /** One analysed bus. */
    struct BufferLayout
    {
        bool isInput = true;       ///< the plug-in's input (true) or its output (false)
        std::int32_t numChannels = 0;
        bool enabled = true;       ///< analysed and drawn
    };

    /** Appends one record at the end of the list. */
    void appendLayout (bool isInput, int numChannels, bool enabled)
    {
        layouts.push_back ({ isInput, static_cast<std::int32_t> (numChannels), enabled });
    }

    int getNumLayouts() const noexcept { return static_cast<int> (layouts.size()); }

    std::vector<BufferLayout> layouts;
    std::int32_t sampleRate = 0;   ///< whole hertz; carried along, not used for computation
    std::int32_t blockSize = 0;    ///< the host's largest block size; sizes the FIFO
};
