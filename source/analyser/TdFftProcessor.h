#pragma once

#include "TdAlignedAudioStorage.h"
#include "TdFftBufferSetLayout.h"
#include "TdFftDataSignal.h"
#include "TdFftPathBuilder.h"
#include "TdFftPauseHandshake.h"
#include "TdFilterSpectralPlot.h"
#include "lookandfeel/FrameClock.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** The analyser engine: the audio thread copies every block into a lock-free FIFO; the
    "TD FFT thread" keeps the last FFT-size samples of every channel, and each time a window has
    completed and the display wants one, turns it into chart rows (TdFftChannelRouting) in the GUI
    buffer set that is not in front; the display step takes the newest set once per frame and hands
    it to the attached path builder.

    Everything that reshapes the storage (layouts, FFT size, number of windows, window kind,
    routing, thread start and stop) only records the request and raises a pause; the engine's
    100 ms timer rebuilds once the audio thread, the display step and the analyser thread have all
    acknowledged it and none of them is still inside the storage (TdFftPauseHandshake). Clearing
    while the analyser thread runs is a request that thread services.

    Threads: pushAudioBlock on the audio thread; run on the "TD FFT thread"; everything else,
    construction and destruction included, on the message thread.
*/
class TdFftProcessor : private juce::Thread,
                       private juce::Timer
{
public:
    using BufferSet = std::vector<juce::AudioBuffer<float>>;
    using RoutingFunction = std::function<void (BufferSet& guiSet, const BufferSet& analysisSet)>;

    TdFftProcessor (int fftSize = 2048, int windowType = 5, int overlap = 2, double sampleRate = 44100.0);

    /** Acknowledges the pause for all three parties, stops the thread (waiting without a time-out)
        and frees the plots. Detach the builder before. */
    ~TdFftProcessor() override;

    //==============================================================================
    /** Keeps a new layout list (copied) and sample rate and re-requests every setting: the list is
        installed by the next rebuild, under the pause, never under a running analyser thread. */
    void setBufferSetLayout (const TdFftBufferSetLayout& newLayout, double newSampleRate);

    /** Requests: each stores its value, raises its change flag and a pause, and starts the timer.
        Sizes and window counts go to the nearest power of two. */
    void setFftSize (int size);
    void setOverlap (int numWindows);
    void setWindowType (int kind);
    void setRoutingMode (int mode);

    /** Also sets all three acknowledgements: the rebuild then only waits for a block or a hop that
        is still running. */
    void setThreadEnabled (bool shouldRun);

    int getFftSize() const noexcept         { return fftSize.load(); }
    int getOverlap() const noexcept         { return overlap.load(); }
    int getWindowType() const noexcept      { return windowType.load(); }
    int getRoutingMode() const noexcept     { return routingMode.load(); }
    bool isThreadEnabled() const noexcept   { return threadEnabled.load(); }

    /** Whether layout k is analysed and drawn; takes effect with the next block and spectrum. */
    void setLayoutEnabled (int layoutIndex, bool enabled);
    bool isLayoutEnabled (int layoutIndex) const noexcept;

    //==============================================================================
    /** Audio thread: writes the first numSamples of each enabled layout's copy into the FIFO
        (silence while the thread is disabled) and commits the write; signals the data event when
        the FIFO then holds a hop to analyse. Does nothing while a pause is requested or
        acknowledged. Never allocates, never locks. */
    void pushAudioBlock (const BufferSet& copies, int numSamples) noexcept;

    /** Audio thread: one block's write into the FIFO, taken in steps so that each layout is read
        straight from the host's block at the moment the block holds it (the input before
        processing, the output after) and needs no copy of its own. The constructor takes the audio
        party's access and the FIFO region; finish (or the destructor) commits, and signals the data
        event once the FIFO holds a hop. While a pause is requested, or before the first rebuild, it
        does nothing.
        Never allocates, never locks. */
    class BlockWriter
    {
    public:
        BlockWriter (TdFftProcessor& engine, int numSamples) noexcept;
        ~BlockWriter() { finish(); }

        /** Writes layout k from the first channels of source, or silence while the thread is
            disabled. A disabled layout is skipped, and so is audio from a missing source or one
            shorter than the block. */
        void writeLayout (int layoutIndex, const juce::AudioBuffer<float>* source) noexcept;

        void finish() noexcept;

        /** How many layouts this block may write: the engine's count, taken inside the audio
            party's access, or none without the access (a rebuild may be changing it then). */
        int getNumLayouts() const noexcept { return numLayouts; }

    private:
        TdFftProcessor& engine;
        bool active = false, writesAudio = false;
        int numLayouts = 0;
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;

        JUCE_DECLARE_NON_COPYABLE (BlockWriter)
    };

    //==============================================================================
    /** Message thread, once per display frame: takes the newest spectrum, resets the display after
        a silence, and lets the builder draw the front set. */
    void onDisplayFrame();

    /** Attaches a builder (stored, then prepared) or, with null, detaches: the thread is stopped
        first and the acknowledgements set before the pointer goes. Attaching the attached builder
        does nothing. */
    void attachFftPathBuilder (TdFftPathBuilder* builder);

    /** The attached builder, or null. */
    TdFftPathBuilder* getPathBuilder() const noexcept { return pathBuilder.load(); }

    /** Empties the FIFO and the analysis storage. */
    void clearFftStorage();

    /** Sets both GUI sets to the empty display (the builder's floor row); needs a builder. */
    void clearGuiStorage();

    /** Queues a replacement plot for one layout; the analyser thread swaps it in. */
    void setFilterSpectralPlot (int layoutIndex, std::unique_ptr<TdFilterSpectralPlot> plot);

    //==============================================================================
    /** The clock the silence reset measures with: the view's frame clock (tests move their own).
        Message thread. */
    void setClock (const FrameClock& newClock) noexcept { clock = &newClock; }

    /** How long the display waits without a new spectrum before it resets (ms). */
    double getSilenceTimeoutMs() const noexcept { return silenceTimeoutMs; }

    int getNumLayouts() const noexcept      { return numLayouts; }
    double getSampleRate() const noexcept   { return sampleRate; }
    const TdFftBufferSetLayout* getBufferSetLayout() const noexcept { return bufferSetLayout.get(); }
    int getLayoutClass() const noexcept     { return layoutClass; }

    /** The pause handshake; tests acknowledge through it. */
    TdFftPauseHandshake& getPauseHandshake() noexcept { return handshake; }

    /** The FIFO index and storage; absent before the first rebuild. */
    juce::AbstractFifo* getFifo() const noexcept { return fifo.get(); }
    const BufferSet& getFifoBuffers() const noexcept { return fifoBuffers; }

    /** Wakes the analyser thread: signalled by the audio feed when a write leaves a hop in the
        FIFO, and by every request the thread must answer (a pause, a clear, an exit). */
    TdFftDataSignal& getDataReadyEvent() noexcept { return dataReady; }

    /** At most how long the analyser thread sleeps while nothing wakes it (ms). Everything it must
        answer wakes it, so this is only a safety net; tests lengthen it to prove that. Any thread. */
    void setIdleWaitMs (int ms) noexcept { idleWaitMs.store (ms); }

    /** How many times the analyser thread was woken by the data event (not by its time-out). */
    int getNumDataWakes() const noexcept { return numDataWakes.load(); }

    int getHop() const noexcept { return hop; }
    const std::vector<float>& getWindowTable() const noexcept { return window; }

    /** The set the display draws. Message thread. */
    const BufferSet& getFrontGuiSet() const noexcept { return *frontGuiSet; }

    /** Bytes of sample storage the engine holds (FIFO, history, analysis, GUI sets, window). */
    size_t getStorageBytes() const noexcept;

    bool isAnalysisThreadRunning() const noexcept { return isThreadRunning(); }

    /** The analyser thread's id while it runs (for measuring its CPU time). */
    juce::Thread::ThreadID getAnalysisThreadId() const noexcept { return getThreadId(); }

    /** The reconfiguration step of the 100 ms timer, public so that tests can drive it. */
    void rebuildIfPaused();

    /** How many reconfigurations were requested, and how many rebuilds ran, since construction:
        each rebuild pauses the audio feed and may restart the display. Message thread. */
    int getNumReconfigurationRequests() const noexcept { return numReconfigurationRequests; }
    int getNumRebuilds() const noexcept { return numRebuilds; }

private:
    void timerCallback() override;
    void run() override;

    void requestReconfiguration();
    void stopAnalysisThread();
    void installPendingLayout();
    void resizeStorageForFftSize();
    void rebuildHistoryAndFifo();
    void rebuildWindow();
    void defineChRoutingFunc();
    void prepareBuilder();
    void routeSpectra (BufferSet& guiSet, const BufferSet& analysisSet, int mode, int layoutClassToUse) noexcept;

    // Clearing itself, by whichever thread may touch the storage at that moment.
    void discardFftStorage() noexcept;
    void fillWithFloor (BufferSet& set) noexcept;
    void resetGuiSetsNow() noexcept;   // both sets; only while the thread cannot write them
    void serviceClearRequests() noexcept;

    // Analyser thread.
    void swapInPendingPlots() noexcept;
    void appendHop (int start1, int size1, int start2, int size2) noexcept;
    void analyseLatestWindow() noexcept;

    TdFftPathBuilder& builderOrIdle() const noexcept;
    int channelsOfLayout (int layoutIndex) const noexcept;
    static int nearestPowerOfTwo (int n);

    //==============================================================================
    // Owned by the message thread; reshaped only inside a pause.
    int numLayouts = 0;
    std::unique_ptr<TdFftBufferSetLayout> bufferSetLayout;
    std::unique_ptr<TdFftBufferSetLayout> pendingLayout;   // installed by the next rebuild
    double pendingSampleRate = 0.0;
    std::unique_ptr<juce::AbstractFifo> fifo;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    RoutingFunction routingFunction = [] (BufferSet&, const BufferSet&) {};
    int layoutClass = 0;
    int hop = 0;
    double silenceTimeoutMs = 200.0;
    int numReconfigurationRequests = 0, numRebuilds = 0;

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

    // Sample storage. The FIFO buffers belong to the audio thread (write regions) and the analyser
    // thread (read regions); history and analysis buffers to the analyser thread.
    BufferSet fifoBuffers;
    std::vector<TdAlignedAudioStorage> fifoStorage;     // the samples fifoBuffers refer to
    BufferSet historyBuffers;                           // per layout: a ring of the last N samples
    int historyPosition = 0;                            // where the next hop goes
    BufferSet analysisBuffers;
    BufferSet guiBuffersA, guiBuffersB;

    // The double buffer: the analyser thread writes the set that is not in front while
    // guiWantsData is set, publishes it in latestGuiSet and clears the flag; the display step
    // takes it into frontGuiSet and sets the flag again.
    std::atomic<bool> guiWantsData { true };
    bool writeToFirstSet = true;                        // analyser thread
    std::atomic<BufferSet*> latestGuiSet { &guiBuffersA };
    BufferSet* frontGuiSet = &guiBuffersB;              // message thread

    // Clearing requested from the message thread while the analyser thread runs.
    std::atomic<bool> fftClearRequested { false }, guiClearRequested { false };

    // Display step (message thread).
    const FrameClock* clock = &FrameClock::getDefault();
    double lastSpectrumMs = 0.0;
    bool silenceWatch = false;

    std::atomic<TdFftPathBuilder*> pathBuilder { nullptr };
    std::unique_ptr<TdFftPathBuilder> idleBuilder;      // does nothing; stands in while none is attached

    // Per-layout enabled flags as the audio and analyser threads read them.
    std::unique_ptr<std::atomic<bool>[]> layoutEnabled;

    // Plots: the current ones belong to the analyser thread once installed; replacements travel
    // through the pending slots by atomic exchange.
    std::vector<std::unique_ptr<TdFilterSpectralPlot>> spectralPlots;
    std::unique_ptr<std::atomic<TdFilterSpectralPlot*>[]> pendingSpectralPlots;
    std::unique_ptr<std::atomic<bool>[]> plotRecalcPending, plotReplacePending;
    std::atomic<bool> plotsChanged { false };
    size_t numPlotSlots = 0;

    // Shared by the three threads.
    TdFftPauseHandshake handshake;
    TdFftDataSignal dataReady;
    juce::WaitableEvent resumed;
    std::atomic<int> idleWaitMs { 100 };
    std::atomic<int> numDataWakes { 0 };
    double sampleRate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftProcessor)
};
