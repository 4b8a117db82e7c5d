#pragma once

#include "TdAlignedAudioStorage.h"
#include "TdFftBufferSetLayout.h"
#include "TdFftDataSignal.h"
#include "TdFftPauseHandshake.h"
#include "TdFilterSpectralPlot.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

/** The analyser engine: the audio thread copies every block into a lock-free FIFO, and the
    "TD FFT thread" cuts that stream into overlapping windows for the spectrum display.

    Everything that reshapes the storage (layouts, FFT size, number of windows, window kind,
    routing, thread start and stop) only records the request and raises a pause; the engine's
    100 ms timer rebuilds once the audio thread, the display step and the analyser thread have all
    acknowledged it (TdFftPauseHandshake).

    Threads: pushAudioBlock on the audio thread; run on the "TD FFT thread"; everything else,
    construction and destruction included, on the message thread.
*/
class TdFftProcessor : private juce::Thread,
                       private juce::Timer
{
public:
    TdFftProcessor (int fftSize = 2048, int windowType = 5, int overlap = 2, double sampleRate = 44100.0);

    /** Acknowledges the pause for all three parties, stops the thread (waiting without a time-out)
        and frees the plots. */
    ~TdFftProcessor() override;

    //==============================================================================
    /** Installs a new layout list (copied) and sample rate and gives every per-layout list one
        slot per layout. The storage itself is shaped by the next rebuild. */
    void setBufferSetLayout (const TdFftBufferSetLayout& newLayout, double newSampleRate);

    /** Requests: each stores its value, raises its change flag and a pause, and starts the timer. */
    void setFftSize (int size);
    void setOverlap (int numWindows);
    void setWindowType (int kind);
    void setRoutingMode (int mode);
    void setThreadEnabled (bool shouldRun);

    int getFftSize() const noexcept         { return fftSize.load(); }
    int getOverlap() const noexcept         { return overlap.load(); }
    int getWindowType() const noexcept      { return windowType.load(); }
    int getRoutingMode() const noexcept     { return routingMode.load(); }
    bool isThreadEnabled() const noexcept   { return threadEnabled.load(); }

    /** Whether layout k's copy is written into the FIFO; takes effect with the next block. */
    void setLayoutEnabled (int layoutIndex, bool enabled);
    bool isLayoutEnabled (int layoutIndex) const noexcept;

    //==============================================================================
    /** Audio thread: writes the first numSamples of each enabled layout's copy into the FIFO
        (silence while the thread is disabled), signals the data event and commits the write. Does
        nothing while a pause is requested or acknowledged. Never allocates. */
    void pushAudioBlock (const std::vector<juce::AudioBuffer<float>>& copies, int numSamples) noexcept;

    //==============================================================================
    int getNumLayouts() const noexcept      { return numLayouts; }
    double getSampleRate() const noexcept   { return sampleRate; }
    const TdFftBufferSetLayout* getBufferSetLayout() const noexcept { return bufferSetLayout.get(); }

    /** The pause handshake; the display step and tests acknowledge through it. */
    TdFftPauseHandshake& getPauseHandshake() noexcept { return handshake; }

    /** The FIFO index and storage, for the analyser thread and tests; absent before the first rebuild. */
    juce::AbstractFifo* getFifo() const noexcept { return fifo.get(); }
    const std::vector<juce::AudioBuffer<float>>& getFifoBuffers() const noexcept { return fifoBuffers; }

    /** Signalled by the audio feed after every write. */
    TdFftDataSignal& getDataReadyEvent() noexcept { return dataReady; }

    int getHop() const noexcept { return hop; }
    const std::vector<float>& getWindowTable() const noexcept { return window; }

    /** The reconfiguration step of the 100 ms timer, public so that tests can drive it. */
    void rebuildIfPaused();

private:
    void timerCallback() override;
    void run() override;

    void requestReconfiguration();
    void resizeStorageForFftSize();
    void rebuildAccumulatorsAndFifo();
    void rebuildWindow();
    void clearFftStorage();
    int channelsOfLayout (int layoutIndex) const noexcept;

    static int nearestPowerOfTwo (int n);

    //==============================================================================
    // Owned by the message thread; reshaped only inside a pause.
    int numLayouts = 0;
    std::unique_ptr<TdFftBufferSetLayout> bufferSetLayout;
    std::unique_ptr<juce::AbstractFifo> fifo;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;

    // Requests: values and change flags, written by exchange.
    std::atomic<bool> fftSizeChanged { false };
    std::atomic<int> fftSize;
    std::atomic<bool> windowTypeChanged { false };
    std::atomic<int> windowType;
    std::atomic<bool> overlapChanged { false };
    std::atomic<int> overlap;
    std::atomic<bool> routingChanged { false };
    std::atomic<int> routingMode { 0 };
    std::atomic<bool> restartRequested { false };
    std::atomic<bool> threadEnabled { false };

    std::vector<juce::AudioBuffer<float>> fifoBuffers;
    std::vector<TdAlignedAudioStorage> fifoStorage;     // the samples fifoBuffers refer to
    std::vector<std::vector<juce::AudioBuffer<float>>> windowAccumulators;
    std::vector<juce::AudioBuffer<float>> analysisBuffers;
    std::vector<juce::AudioBuffer<float>> guiBuffersA, guiBuffersB;
    std::vector<int> accumulatorPositions;
    int hop = 0;

    // Per-layout enabled flags as the audio thread reads them.
    std::unique_ptr<std::atomic<bool>[]> layoutEnabled;

    std::vector<std::unique_ptr<TdFilterSpectralPlot>> spectralPlots;
    std::vector<std::unique_ptr<TdFilterSpectralPlot>> pendingSpectralPlots;
    std::unique_ptr<std::atomic<bool>[]> plotRecalcPending, plotReplacePending;
    std::atomic<bool> plotsChanged { false };

    // Shared by the three threads.
    TdFftPauseHandshake handshake;
    TdFftDataSignal dataReady;
    juce::WaitableEvent resumed;
    double sampleRate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftProcessor)
};
