#include "TdFftProcessor.h"

#include <cmath>

namespace
{
constexpr int reconfigurationPeriodMs = 100;

// Gives a buffer a shape, keeping it when it already has it, and clears it.
void shapeAndClear (juce::AudioBuffer<float>& buffer, int channels, int samples)
{
    if (buffer.getNumChannels() != channels || buffer.getNumSamples() != samples)
        buffer.setSize (channels, samples);

    buffer.clear();
}

// As AudioBuffer::copyFrom: a source marked clear zeroes the region, unless the destination is
// marked clear already.
void copyRegion (juce::AudioBuffer<float>& dest, int channel, int destStart,
                 const juce::AudioBuffer<float>& source, int sourceStart, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! source.hasBeenCleared())
        juce::FloatVectorOperations::copy (dest.getWritePointer (channel, destStart), source.getReadPointer (channel, sourceStart), numSamples);
    else if (! dest.hasBeenCleared())
        juce::FloatVectorOperations::clear (dest.getWritePointer (channel, destStart), numSamples);
}

void clearRegion (juce::AudioBuffer<float>& dest, int channel, int start, int numSamples) noexcept
{
    // Silence written on purpose: the region loses its clear mark like any other write.
    if (numSamples > 0)
        juce::FloatVectorOperations::clear (dest.getWritePointer (channel, start), numSamples);
}
} // namespace

TdFftProcessor::TdFftProcessor (int initialFftSize, int initialWindowType, int initialOverlap, double initialSampleRate)
    : juce::Thread ("TD FFT thread"),
      fftSize (initialFftSize),
      windowType (initialWindowType),
      overlap (initialOverlap),
      sampleRate (initialSampleRate)
{
}

TdFftProcessor::~TdFftProcessor()
{
    handshake.acknowledge (TdFftPauseHandshake::Party::audio);
    handshake.acknowledge (TdFftPauseHandshake::Party::gui);
    handshake.acknowledge (TdFftPauseHandshake::Party::fft);
    stopTimer();
    stopThread (-1);

    for (size_t i = 0; i < spectralPlots.size(); ++i)
    {
        spectralPlots[i].reset();
        pendingSpectralPlots[i].reset();
    }
}

//==============================================================================
void TdFftProcessor::setBufferSetLayout (const TdFftBufferSetLayout& newLayout, double newSampleRate)
{
    sampleRate = newSampleRate;

    auto installed = std::make_unique<TdFftBufferSetLayout>();
    installed->sampleRate = newLayout.sampleRate;
    installed->blockSize = newLayout.blockSize;
    installed->layouts = newLayout.layouts;
    bufferSetLayout = std::move (installed);

    const auto count = bufferSetLayout->getNumLayouts();
    const auto size = static_cast<size_t> (count);
    fifoBuffers.resize (size);
    fifoStorage.resize (size);
    analysisBuffers.resize (size);
    guiBuffersA.resize (size);
    guiBuffersB.resize (size);

    if (count != numLayouts || layoutEnabled == nullptr)
        layoutEnabled = std::make_unique<std::atomic<bool>[]> (size);

    for (int k = 0; k < count; ++k)
        layoutEnabled[static_cast<size_t> (k)].exchange (bufferSetLayout->layouts[size_t (k)].enabled);

    numLayouts = count;

    const auto plotCountChanged = spectralPlots.size() != size;
    spectralPlots.resize (size);
    pendingSpectralPlots.resize (size);

    if (plotCountChanged)
    {
        plotRecalcPending = std::make_unique<std::atomic<bool>[]> (size);
        plotReplacePending = std::make_unique<std::atomic<bool>[]> (size);
        plotsChanged.exchange (false);

        for (size_t i = 0; i < size; ++i)
        {
            plotRecalcPending[i].exchange (false);
            plotReplacePending[i].exchange (false);
            pendingSpectralPlots[i].reset();
            spectralPlots[i] = std::make_unique<TdDummyFilterSpectralPlot>();
            spectralPlots[i]->index = static_cast<std::int32_t> (i);

            if (spectralPlots[i]->initialise (sampleRate, fftSize.load()))
            {
                plotRecalcPending[i].exchange (true);
                plotsChanged.exchange (true);
            }
        }
    }
    else
    {
        for (size_t i = 0; i < size; ++i)
        {
            plotRecalcPending[i].exchange (true);
            plotReplacePending[i].exchange (false);
            spectralPlots[i]->initialise (sampleRate, fftSize.load());
        }

        plotsChanged.exchange (true);
    }
}

void TdFftProcessor::setLayoutEnabled (int layoutIndex, bool enabled)
{
    if (juce::isPositiveAndBelow (layoutIndex, numLayouts))
    {
        layoutEnabled[static_cast<size_t> (layoutIndex)].exchange (enabled);
        bufferSetLayout->layouts[static_cast<size_t> (layoutIndex)].enabled = enabled;
    }
}

bool TdFftProcessor::isLayoutEnabled (int layoutIndex) const noexcept
{
    return juce::isPositiveAndBelow (layoutIndex, numLayouts) && layoutEnabled[static_cast<size_t> (layoutIndex)].load();
}

//==============================================================================
int TdFftProcessor::nearestPowerOfTwo (int n)
{
    // Nearest integer to log2 n with ties to even, as std::nearbyint does in the default rounding mode.
    const auto exponent = static_cast<int> (std::nearbyint (std::log2 (static_cast<double> (juce::jmax (1, n)))));
    return 1 << juce::jlimit (0, 30, exponent);
}

void TdFftProcessor::setFftSize (int size)
{
    fftSize.exchange (nearestPowerOfTwo (size));
    fftSizeChanged.exchange (true);
    requestReconfiguration();
}

void TdFftProcessor::setOverlap (int numWindows)
{
    overlap.exchange (nearestPowerOfTwo (numWindows));
    overlapChanged.exchange (true);
    requestReconfiguration();
}

void TdFftProcessor::setWindowType (int kind)
{
    windowType.exchange (kind);
    windowTypeChanged.exchange (true);
    requestReconfiguration();
}

void TdFftProcessor::setRoutingMode (int mode)
{
    routingMode.exchange (mode);
    routingChanged.exchange (true);
    requestReconfiguration();
}

void TdFftProcessor::setThreadEnabled (bool shouldRun)
{
    handshake.acknowledgeAll();
    threadEnabled.exchange (shouldRun);
    restartRequested.exchange (true);
    requestReconfiguration();
}

void TdFftProcessor::requestReconfiguration()
{
    handshake.requestPause();

    if (! isTimerRunning())
        startTimer (reconfigurationPeriodMs);
}

//==============================================================================
void TdFftProcessor::pushAudioBlock (const std::vector<juce::AudioBuffer<float>>& copies, int numSamples) noexcept
{
    using Party = TdFftPauseHandshake::Party;

    if (! handshake.beginAccess (Party::audio))
        return;

    if (fifo != nullptr)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo->prepareToWrite (juce::jmax (0, numSamples), start1, size1, start2, size2);

        const auto writesAudio = threadEnabled.load();
        const auto layouts = juce::jmin (numLayouts, static_cast<int> (fifoBuffers.size()));

        for (int k = 0; k < layouts; ++k)
        {
            if (! layoutEnabled[static_cast<size_t> (k)].load())
                continue;

            auto& dest = fifoBuffers[static_cast<size_t> (k)];
            const auto* source = static_cast<size_t> (k) < copies.size() ? &copies[static_cast<size_t> (k)] : nullptr;

            for (int c = 0; c < dest.getNumChannels(); ++c)
            {
                if (writesAudio)
                {
                    // Never read past the copy the processor sized for this layout.
                    if (source == nullptr || c >= source->getNumChannels() || size1 + size2 > source->getNumSamples())
                        continue;

                    copyRegion (dest, c, start1, *source, 0, size1);
                    copyRegion (dest, c, start2, *source, size1, size2);
                }
                else
                {
                    clearRegion (dest, c, start1, size1);
                    clearRegion (dest, c, start2, size2);
                }
            }
        }

        dataReady.signal();
        fifo->finishedWrite (size1 + size2);
    }

    handshake.endAccess (Party::audio);
}

//==============================================================================
void TdFftProcessor::timerCallback()
{
    rebuildIfPaused();
}

void TdFftProcessor::rebuildIfPaused()
{
    if (! handshake.isReadyToRebuild())
        return;

    stopTimer();

    if (fftSizeChanged.exchange (false))
    {
        resizeStorageForFftSize();
        overlapChanged.exchange (true);
        windowTypeChanged.exchange (true);
    }

    if (overlapChanged.exchange (false))
        rebuildAccumulatorsAndFifo();

    if (windowTypeChanged.exchange (false))
        rebuildWindow();

    // The channel routing functions belong to the analysis and are chosen with it; the flag is
    // taken here so that a later routing request starts from a clean state.
    routingChanged.exchange (false);

    if (restartRequested.exchange (false) && ! threadEnabled.load())
    {
        handshake.acknowledge (TdFftPauseHandshake::Party::fft);
        stopThread (-1);
    }

    handshake.resume();
    resumed.signal();
}

int TdFftProcessor::channelsOfLayout (int layoutIndex) const noexcept
{
    if (bufferSetLayout == nullptr || ! juce::isPositiveAndBelow (layoutIndex, bufferSetLayout->getNumLayouts()))
        return 0;

    return juce::jmax (0, static_cast<int> (bufferSetLayout->layouts[static_cast<size_t> (layoutIndex)].numChannels));
}

void TdFftProcessor::resizeStorageForFftSize()
{
    const auto order = static_cast<int> (std::nearbyint (std::log2 (static_cast<double> (fftSize.load()))));
    fft = std::make_unique<juce::dsp::FFT> (order);
    const auto n = fft->getSize();

    for (int k = 0; k < numLayouts; ++k)
    {
        const auto channels = channelsOfLayout (k);
        shapeAndClear (analysisBuffers[static_cast<size_t> (k)], channels, n);
        shapeAndClear (guiBuffersA[static_cast<size_t> (k)], channels, 2 * n);
        shapeAndClear (guiBuffersB[static_cast<size_t> (k)], channels, 2 * n);
    }
}

void TdFftProcessor::rebuildAccumulatorsAndFifo()
{
    const auto n = fft != nullptr ? fft->getSize() : 0;
    const auto count = static_cast<size_t> (juce::jmax (0, overlap.load()));

    windowAccumulators.resize (count);
    accumulatorPositions.resize (count);

    for (auto& accumulator : windowAccumulators)
    {
        accumulator.resize (fifoBuffers.size());

        for (size_t k = 0; k < accumulator.size(); ++k)
            shapeAndClear (accumulator[k], channelsOfLayout (static_cast<int> (k)), n);
    }

    if (count == 0)
        return;

    hop = n / static_cast<int> (count);
    const auto blockSize = bufferSetLayout != nullptr ? static_cast<int> (bufferSetLayout->blockSize) : 0;
    const auto capacity = juce::jmax (2 * hop, 2 * blockSize);
    fifo = std::make_unique<juce::AbstractFifo> (capacity);

    for (size_t k = 0; k < fifoBuffers.size(); ++k)
        fifoStorage[k].allocate (fifoBuffers[k], channelsOfLayout (static_cast<int> (k)), capacity);

    clearFftStorage();
}

void TdFftProcessor::clearFftStorage()
{
    if (fifo == nullptr)
        return;

    fifo->reset();

    for (size_t k = 0; k < fifoBuffers.size(); ++k)
    {
        fifoBuffers[k].clear();

        for (size_t w = 0; w < windowAccumulators.size(); ++w)
        {
            if (k < windowAccumulators[w].size())
                windowAccumulators[w][k].clear();

            accumulatorPositions[w] = static_cast<int> (w) * hop;
        }

        analysisBuffers[k].clear();
    }
}

void TdFftProcessor::rebuildWindow()
{
    const auto n = fft != nullptr ? fft->getSize() : 0;
    window.assign (static_cast<size_t> (n), 0.0f);

    if (n == 0)
        return;

    using Window = juce::dsp::WindowingFunction<float>;
    const auto kind = juce::jlimit (0, static_cast<int> (Window::kaiser), windowType.load());
    Window::fillWindowingTables (window.data(), static_cast<size_t> (n), static_cast<Window::WindowingMethod> (kind), false, 0.0f);

    float sum = 0.0f;
    for (auto value : window)
        sum += value;

    if (sum != 0.0f)
        juce::FloatVectorOperations::multiply (window.data(), static_cast<float> (n) / sum, n);
}

//==============================================================================
void TdFftProcessor::run()
{
    using Party = TdFftPauseHandshake::Party;

    // The spectrum analysis of each window comes with the analyser display; until then the thread
    // keeps the handshake and drains the FIFO so that the feed never backs up.
    for (;;)
    {
        if (threadShouldExit())
        {
            handshake.acknowledge (Party::fft);
            return;
        }

        if (! handshake.beginAccess (Party::fft))
        {
            resumed.wait (100);
            continue;
        }

        if (fifo == nullptr || hop <= 0 || fifo->getNumReady() < hop)
        {
            handshake.endAccess (Party::fft);
            dataReady.wait (10);
            continue;
        }

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo->prepareToRead (hop, start1, size1, start2, size2);
        fifo->finishedRead (size1 + size2);
        handshake.endAccess (Party::fft);
    }
}
