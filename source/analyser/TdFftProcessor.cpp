#include "TdFftProcessor.h"

#include "TdFftChannelRouting.h"

#include <cmath>

namespace
{
constexpr int reconfigurationPeriodMs = 100;
constexpr double minimumSilenceMs = 200.0;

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

size_t bytesOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    return size_t (buffer.getNumChannels()) * size_t (buffer.getNumSamples()) * sizeof (float);
}
} // namespace

TdFftProcessor::TdFftProcessor (int initialFftSize, int initialWindowType, int initialOverlap, double initialSampleRate)
    : juce::Thread ("TD FFT thread"),
      fftSize (initialFftSize),
      windowType (initialWindowType),
      overlap (initialOverlap),
      idleBuilder (std::make_unique<TdFftPathBuilder>()),
      sampleRate (initialSampleRate)
{
}

TdFftProcessor::~TdFftProcessor()
{
    handshake.acknowledgeAll();
    stopTimer();
    stopAnalysisThread();

    for (size_t i = 0; i < numPlotSlots; ++i)
    {
        spectralPlots[i].reset();
        delete pendingSpectralPlots[i].exchange (nullptr);
    }
}

//==============================================================================
void TdFftProcessor::setBufferSetLayout (const TdFftBufferSetLayout& newLayout, double newSampleRate)
{
    auto copy = std::make_unique<TdFftBufferSetLayout>();
    copy->sampleRate = newLayout.sampleRate;
    copy->blockSize = newLayout.blockSize;
    copy->layouts = newLayout.layouts;
    pendingLayout = std::move (copy);
    pendingSampleRate = newSampleRate;

    // Installing the list reshapes every buffer: ask for the whole rebuild (the processor asks
    // again, which changes nothing).
    setFftSize (getFftSize());
    setOverlap (getOverlap());
    setWindowType (getWindowType());
    setRoutingMode (getRoutingMode());
    setThreadEnabled (isThreadEnabled());
}

void TdFftProcessor::installPendingLayout()
{
    if (pendingLayout == nullptr)
        return;

    sampleRate = pendingSampleRate;
    bufferSetLayout = std::move (pendingLayout);

    const auto count = bufferSetLayout->getNumLayouts();
    const auto size = static_cast<size_t> (count);
    fifoBuffers.resize (size);
    fifoStorage.resize (size);
    historyBuffers.resize (size);
    analysisBuffers.resize (size);
    guiBuffersA.resize (size);
    guiBuffersB.resize (size);

    if (count != numLayouts || layoutEnabled == nullptr)
        layoutEnabled = std::make_unique<std::atomic<bool>[]> (size);

    for (size_t k = 0; k < size; ++k)
        layoutEnabled[k].exchange (bufferSetLayout->layouts[k].enabled);

    numLayouts = count;

    if (size != numPlotSlots)
    {
        for (size_t i = 0; i < numPlotSlots; ++i)
            delete pendingSpectralPlots[i].exchange (nullptr);

        spectralPlots.clear();
        spectralPlots.resize (size);
        pendingSpectralPlots = std::make_unique<std::atomic<TdFilterSpectralPlot*>[]> (size);
        plotRecalcPending = std::make_unique<std::atomic<bool>[]> (size);
        plotReplacePending = std::make_unique<std::atomic<bool>[]> (size);
        numPlotSlots = size;
        plotsChanged.exchange (false);

        for (size_t i = 0; i < size; ++i)
        {
            pendingSpectralPlots[i].exchange (nullptr);
            plotRecalcPending[i].exchange (false);
            plotReplacePending[i].exchange (false);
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

    // Every buffer changes shape with the list.
    fftSizeChanged.exchange (true);
    routingChanged.exchange (true);
}

void TdFftProcessor::setLayoutEnabled (int layoutIndex, bool enabled)
{
    if (juce::isPositiveAndBelow (layoutIndex, numLayouts))
    {
        layoutEnabled[static_cast<size_t> (layoutIndex)].exchange (enabled);
        bufferSetLayout->layouts[static_cast<size_t> (layoutIndex)].enabled = enabled;
    }

    // A list waiting to be installed must not bring the old choice back.
    if (pendingLayout != nullptr && juce::isPositiveAndBelow (layoutIndex, pendingLayout->getNumLayouts()))
        pendingLayout->layouts[static_cast<size_t> (layoutIndex)].enabled = enabled;
}

bool TdFftProcessor::isLayoutEnabled (int layoutIndex) const noexcept
{
    return juce::isPositiveAndBelow (layoutIndex, numLayouts) && layoutEnabled[static_cast<size_t> (layoutIndex)].load();
}

void TdFftProcessor::setFilterSpectralPlot (int layoutIndex, std::unique_ptr<TdFilterSpectralPlot> plot)
{
    if (! juce::isPositiveAndBelow (layoutIndex, static_cast<int> (numPlotSlots)))
        return;

    const auto i = static_cast<size_t> (layoutIndex);
    delete pendingSpectralPlots[i].exchange (plot.release());
    plotReplacePending[i].exchange (true);
    plotRecalcPending[i].exchange (true);
    plotsChanged.exchange (true);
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

void TdFftProcessor::stopAnalysisThread()
{
    // The thread may sleep on either event: wake it to see the request.
    signalThreadShouldExit();
    dataReady.signal();
    resumed.signal();
    stopThread (-1);
}

void TdFftProcessor::requestReconfiguration()
{
    ++numReconfigurationRequests;
    handshake.requestPause();
    dataReady.signal();   // a sleeping analyser thread acknowledges at once

    if (! isTimerRunning())
        startTimer (reconfigurationPeriodMs);
}

//==============================================================================
void TdFftProcessor::pushAudioBlock (const BufferSet& copies, int numSamples) noexcept
{
    BlockWriter writer (*this, numSamples);

    // The engine's own count belongs to the message thread outside the writer's access.
    for (int k = 0; k < writer.getNumLayouts(); ++k)
        writer.writeLayout (k, static_cast<size_t> (k) < copies.size() ? &copies[static_cast<size_t> (k)] : nullptr);
}

TdFftProcessor::BlockWriter::BlockWriter (TdFftProcessor& engineToWrite, int numSamples) noexcept
    : engine (engineToWrite)
{
    if (! engine.handshake.beginAccess (TdFftPauseHandshake::Party::audio))
        return;

    if (engine.fifo == nullptr)
    {
        engine.handshake.endAccess (TdFftPauseHandshake::Party::audio);
        return;
    }

    active = true;
    writesAudio = engine.threadEnabled.load();
    numLayouts = juce::jmin (engine.numLayouts, static_cast<int> (engine.fifoBuffers.size()));
    engine.fifo->prepareToWrite (juce::jmax (0, numSamples), start1, size1, start2, size2);
}

void TdFftProcessor::BlockWriter::writeLayout (int layoutIndex, const juce::AudioBuffer<float>* source) noexcept
{
    if (! active || ! juce::isPositiveAndBelow (layoutIndex, numLayouts))
        return;

    if (! engine.layoutEnabled[static_cast<size_t> (layoutIndex)].load())
        return;

    auto& dest = engine.fifoBuffers[static_cast<size_t> (layoutIndex)];

    for (int c = 0; c < dest.getNumChannels(); ++c)
    {
        if (writesAudio)
        {
            // Never read past the block the processor hands over.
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

void TdFftProcessor::BlockWriter::finish() noexcept
{
    if (! active)
        return;

    active = false;
    numLayouts = 0;
    engine.fifo->finishedWrite (size1 + size2);

    // The analyser thread waits only while the FIFO holds less than a hop: a block that leaves
    // less wakes it for nothing, at the price of a kernel round trip on both threads.
    if (engine.fifo->getNumReady() >= engine.hop)
        engine.dataReady.signal();

    engine.handshake.endAccess (TdFftPauseHandshake::Party::audio);
}

//==============================================================================
void TdFftProcessor::onDisplayFrame()
{
    using Party = TdFftPauseHandshake::Party;

    if (! handshake.beginAccess (Party::gui))
        return;

    const auto now = clock->nowMs();

    if (! guiWantsData.load())
    {
        frontGuiSet = latestGuiSet.load();
        lastSpectrumMs = now;
        silenceWatch = true;
        guiWantsData.exchange (true);
    }
    else if (silenceWatch && now - lastSpectrumMs >= silenceTimeoutMs)
    {
        // The audio stopped: show the empty display once, until the next spectrum.
        silenceWatch = false;
        clearFftStorage();
        clearGuiStorage();
    }

    builderOrIdle().drawSpectra (*frontGuiSet);
    handshake.endAccess (Party::gui);
}

TdFftPathBuilder& TdFftProcessor::builderOrIdle() const noexcept
{
    auto* builder = pathBuilder.load();
    return builder != nullptr ? *builder : *idleBuilder;
}

void TdFftProcessor::attachFftPathBuilder (TdFftPathBuilder* builder)
{
    using Party = TdFftPauseHandshake::Party;

    if (builder == pathBuilder.load())
        return;

    if (builder != nullptr)
    {
        // A builder replaced under a running thread could be read after its owner deletes it.
        if (pathBuilder.load() != nullptr && isThreadRunning())
        {
            handshake.acknowledge (Party::fft);
            stopAnalysisThread();
        }

        pathBuilder.exchange (builder);
        prepareBuilder();
        clearGuiStorage();

        if (threadEnabled.load())
            startThread (juce::Thread::Priority::normal);

        return;
    }

    // The routing reads the builder: the thread stops before the pointer goes.
    handshake.acknowledge (Party::fft);

    if (isThreadRunning())
    {
        stopAnalysisThread();
        handshake.acknowledge (Party::fft);
    }

    // Without a view the display step never acknowledges: do it for the next reconfiguration.
    handshake.acknowledge (Party::gui);
    pathBuilder.exchange (nullptr);
}

void TdFftProcessor::prepareBuilder()
{
    auto* builder = pathBuilder.load();

    if (builder == nullptr)
        return;

    builder->prepareToDraw (juce::roundToInt (sampleRate), fftSize.load(), numLayouts);

    if (bufferSetLayout != nullptr)
        for (int i = 0; i < juce::jmin (bufferSetLayout->getNumLayouts(), builder->getNumCurveFlags()); ++i)
            builder->setCurveEnabled (i, isLayoutEnabled (i));
}

//==============================================================================
void TdFftProcessor::clearFftStorage()
{
    if (fifo == nullptr)
        return;

    if (isThreadRunning())
    {
        // The FIFO's reader and the history belong to the thread. Woken now, it skips only what
        // came before the request, not the audio that follows.
        fftClearRequested.exchange (true);
        dataReady.signal();
    }
    else
        discardFftStorage();
}

void TdFftProcessor::clearGuiStorage()
{
    if (pathBuilder.load() == nullptr || guiBuffersA.empty())
        return;

    if (isThreadRunning())
    {
        // The thread may be writing the other set: the message thread resets only the front one.
        fillWithFloor (*frontGuiSet);
        guiClearRequested.exchange (true);
        return;
    }

    resetGuiSetsNow();
}

void TdFftProcessor::resetGuiSetsNow() noexcept
{
    if (pathBuilder.load() == nullptr)
        return;

    fillWithFloor (guiBuffersA);
    fillWithFloor (guiBuffersB);
}

void TdFftProcessor::fillWithFloor (BufferSet& set) noexcept
{
    const auto floorRow = builderOrIdle().getChartRows().bottom;

    for (auto& buffer : set)
    {
        buffer.clear();

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), floorRow, buffer.getNumSamples());
    }
}

void TdFftProcessor::discardFftStorage() noexcept
{
    // As the FIFO's reader: skip what is waiting (the audio thread may be writing the rest).
    if (fifo != nullptr)
        fifo->finishedRead (fifo->getNumReady());

    for (auto& buffer : historyBuffers)
        buffer.clear();

    for (auto& buffer : analysisBuffers)
        buffer.clear();

    historyPosition = 0;
}

void TdFftProcessor::serviceClearRequests() noexcept
{
    if (fftClearRequested.exchange (false))
        discardFftStorage();

    // The set not in front may be written only while the display wants data; until then the
    // request waits.
    if (guiWantsData.load() && guiClearRequested.exchange (false))
        fillWithFloor (writeToFirstSet ? guiBuffersA : guiBuffersB);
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
    ++numRebuilds;

    // Everything below is reset here anyway, with every party out of the storage.
    fftClearRequested.exchange (false);
    guiClearRequested.exchange (false);
    installPendingLayout();

    if (fftSizeChanged.exchange (false))
    {
        resizeStorageForFftSize();
        overlapChanged.exchange (true);
        windowTypeChanged.exchange (true);
    }

    if (overlapChanged.exchange (false))
        rebuildHistoryAndFifo();

    if (windowTypeChanged.exchange (false))
        rebuildWindow();

    if (routingChanged.exchange (false))
        defineChRoutingFunc();

    if (restartRequested.exchange (false))
    {
        if (! threadEnabled.load())
        {
            handshake.acknowledge (TdFftPauseHandshake::Party::fft);
            stopAnalysisThread();
        }
        else if (pathBuilder.load() != nullptr)
        {
            startThread (juce::Thread::Priority::normal);
        }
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

    resetGuiSetsNow();
}

void TdFftProcessor::rebuildHistoryAndFifo()
{
    const auto n = fft != nullptr ? fft->getSize() : 0;
    const auto windows = overlap.load();

    // The last N samples of every channel, whatever the number of windows: the window that
    // completes at each hop is read from it in order.
    for (size_t k = 0; k < historyBuffers.size(); ++k)
        shapeAndClear (historyBuffers[k], channelsOfLayout (static_cast<int> (k)), n);

    historyPosition = 0;

    if (windows <= 0)
        return;

    hop = juce::jlimit (1, juce::jmax (1, n), n / windows);

    // Room for two hops and two blocks, and for about 0.1 s, so the feed never overflows while
    // the thread works through a few large transforms. Before any layout the hop alone sizes it.
    auto capacity = 2 * hop;
    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const auto blockSize = bufferSetLayout != nullptr ? juce::jmax (0, static_cast<int> (bufferSetLayout->blockSize)) : 0;

    if (bufferSetLayout != nullptr)
        capacity = juce::jmax (capacity, 2 * blockSize, static_cast<int> (std::ceil (0.1 * rate)));

    fifo = std::make_unique<juce::AbstractFifo> (capacity);

    for (size_t k = 0; k < fifoBuffers.size(); ++k)
        fifoStorage[k].allocate (fifoBuffers[k], channelsOfLayout (static_cast<int> (k)), capacity);

    // Longer than two hops and two blocks, so a reset never falls between two spectra.
    silenceTimeoutMs = juce::jmax (minimumSilenceMs, 1000.0 * (2.0 * hop + 2.0 * blockSize) / rate + 1.0);

    discardFftStorage();
    resetGuiSetsNow();
    prepareBuilder();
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

    // Mean 1: a steady tone centred on a bin keeps its level through any window.
    float sum = 0.0f;
    for (auto value : window)
        sum += value;

    if (sum != 0.0f)
        juce::FloatVectorOperations::multiply (window.data(), static_cast<float> (n) / sum, n);
}

void TdFftProcessor::defineChRoutingFunc()
{
    if (bufferSetLayout == nullptr)
    {
        routingFunction = [] (BufferSet&, const BufferSet&) {};
        return;
    }

    layoutClass = TdFftChannelRouting::layoutClassOf (*bufferSetLayout);
    const auto mode = routingMode.load();

    if (! TdFftChannelRouting::isValidMode (mode))
        return;

    routingFunction = [this, mode, cls = layoutClass] (BufferSet& guiSet, const BufferSet& analysisSet)
    {
        routeSpectra (guiSet, analysisSet, mode, cls);
    };
}

void TdFftProcessor::routeSpectra (BufferSet& guiSet, const BufferSet& analysisSet, int mode, int layoutClassToUse) noexcept
{
    TdFftChannelRouting::Context context;
    context.fft = fft.get();
    context.window = window.data();
    context.windowSize = static_cast<int> (window.size());
    context.rows = builderOrIdle().getChartRows();

    const auto records = bufferSetLayout != nullptr ? bufferSetLayout->getNumLayouts() : 0;

    for (size_t k = 0; k < guiSet.size() && k < analysisSet.size(); ++k)
    {
        // Disabled layouts keep the curve they had.
        if (static_cast<int> (k) >= records || ! layoutEnabled[k].load())
            continue;

        const auto* plot = k < spectralPlots.size() ? spectralPlots[k].get() : nullptr;
        context.plotCurve = plot != nullptr && plot->pointCount > 0 ? static_cast<const float*> (plot->curve.getData()) : nullptr;
        context.plotPoints = plot != nullptr ? juce::jmin (plot->pointCount, static_cast<int> (plot->curve.getSize() / sizeof (float))) : 0;

        const auto signal = TdFftChannelRouting::signalFor (mode, layoutClassToUse, bufferSetLayout->layouts[k].numChannels);
        TdFftChannelRouting::route (guiSet[k], analysisSet[k], signal, context);
    }
}

//==============================================================================
size_t TdFftProcessor::getStorageBytes() const noexcept
{
    size_t bytes = window.size() * sizeof (float);

    for (const auto* set : { &fifoBuffers, &historyBuffers, &analysisBuffers, &guiBuffersA, &guiBuffersB })
        for (const auto& buffer : *set)
            bytes += bytesOf (buffer);

    return bytes;
}

//==============================================================================
void TdFftProcessor::run()
{
    using Party = TdFftPauseHandshake::Party;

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

        serviceClearRequests();

        // Nothing to analyse: sleep until the feed has a hop or a request needs an answer.
        if (fifo == nullptr || hop <= 0 || fifo->getNumReady() < hop)
        {
            handshake.endAccess (Party::fft);

            if (dataReady.wait (idleWaitMs.load()))
                numDataWakes.fetch_add (1);

            continue;
        }

        if (plotsChanged.exchange (false))
            swapInPendingPlots();

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo->prepareToRead (hop, start1, size1, start2, size2);
        appendHop (start1, size1, start2, size2);

        // At most one spectrum per display frame: windows completed meanwhile only pass through.
        if (guiWantsData.load())
            analyseLatestWindow();

        // A backlog of several hops is worked off without waiting.
        fifo->finishedRead (size1 + size2);
        handshake.endAccess (Party::fft);
    }
}

void TdFftProcessor::swapInPendingPlots() noexcept
{
    for (size_t i = 0; i < numPlotSlots; ++i)
    {
        if (plotReplacePending[i].exchange (false))
            if (auto* replacement = pendingSpectralPlots[i].exchange (nullptr))
                spectralPlots[i].reset (replacement);

        if (plotRecalcPending[i].exchange (false) && spectralPlots[i] != nullptr)
            spectralPlots[i]->recalculateGraph (spectralPlots[i]->curve, spectralPlots[i]->data);
    }
}

void TdFftProcessor::appendHop (int start1, int size1, int start2, int size2) noexcept
{
    const auto n = fft != nullptr ? fft->getSize() : 0;

    if (n == 0)
        return;

    // Ring write of one hop (at most N samples), split where the ring wraps.
    auto writeRegion = [this, n] (juce::AudioBuffer<float>& history, int channel, const juce::AudioBuffer<float>& source,
                                  int start, int size, int position)
    {
        if (size <= 0)
            return;

        const auto first = juce::jmin (size, n - position);
        juce::FloatVectorOperations::copy (history.getWritePointer (channel, position), source.getReadPointer (channel, start), first);

        if (size > first)
            juce::FloatVectorOperations::copy (history.getWritePointer (channel, 0), source.getReadPointer (channel, start + first), size - first);
    };

    for (size_t k = 0; k < historyBuffers.size() && k < fifoBuffers.size(); ++k)
    {
        auto& history = historyBuffers[k];
        const auto& source = fifoBuffers[k];

        for (int c = 0; c < juce::jmin (history.getNumChannels(), source.getNumChannels()); ++c)
        {
            writeRegion (history, c, source, start1, size1, historyPosition);
            writeRegion (history, c, source, start2, size2, (historyPosition + size1) % n);
        }
    }

    historyPosition = (historyPosition + size1 + size2) % n;
}

void TdFftProcessor::analyseLatestWindow() noexcept
{
    const auto n = fft != nullptr ? fft->getSize() : 0;
    const auto records = bufferSetLayout != nullptr ? bufferSetLayout->getNumLayouts() : 0;

    // The window in order: the oldest samples start where the next hop will go.
    for (size_t k = 0; static_cast<int> (k) < records && k < analysisBuffers.size(); ++k)
    {
        auto& analysis = analysisBuffers[k];
        const auto& history = historyBuffers[k];

        if (! layoutEnabled[k].load() || analysis.getNumSamples() != n || history.getNumSamples() != n)
            continue;

        for (int c = 0; c < juce::jmin (analysis.getNumChannels(), history.getNumChannels()); ++c)
        {
            const auto older = n - historyPosition;
            juce::FloatVectorOperations::copy (analysis.getWritePointer (c), history.getReadPointer (c, historyPosition), older);

            if (historyPosition > 0)
                juce::FloatVectorOperations::copy (analysis.getWritePointer (c, older), history.getReadPointer (c), historyPosition);
        }
    }

    auto& target = writeToFirstSet ? guiBuffersA : guiBuffersB;
    routingFunction (target, analysisBuffers);
    latestGuiSet.exchange (&target);
    writeToFirstSet = ! writeToFirstSet;
    guiWantsData.exchange (false);
}
