#pragma once

#include <atomic>

/** The three-party pause that guards every reshaping of the analyser's storage.

    Whoever reconfigures the analyser (message thread) raises the request; the audio thread, the
    display step (message thread) and the "TD FFT thread" each acknowledge it when they next pass
    their check and from then on leave the storage alone. The rebuild (message thread) runs once all
    three have acknowledged, then resumes them.

    The audio thread and the analyser thread also mark the span in which they use the storage, so
    an acknowledgement forced on their behalf (acknowledgeAll) never lets a rebuild start under a
    block or a hop that is still running.

    Thread: begin/endAccess of the audio party on the audio thread, of the FFT party on the
    "TD FFT thread", of the display party on the message thread; everything else on the message
    thread. Lock-free.
*/
class TdFftPauseHandshake
{
public:
    enum class Party { audio, gui, fft };

    /** At construction no pause is requested and all three parties count as acknowledged. */
    TdFftPauseHandshake() = default;

    /** Raises the pause request. */
    void requestPause() noexcept { pauseRequested.exchange (true); }

    bool isPauseRequested() const noexcept { return pauseRequested.load(); }

    /** A party's check before it touches the storage: acknowledges a raised request and tells
        whether the party may go on. When it returns true the party must call endAccess when done. */
    bool beginAccess (Party party) noexcept
    {
        auto& busy = busyFlag (party);
        busy.exchange (true);

        if (pauseRequested.load())
            acknowledgement (party).exchange (true);

        if (acknowledgement (party).load())
        {
            busy.store (false, std::memory_order_release);
            return false;
        }

        return true;
    }

    /** Leaving needs only release order: the rebuild that reads the flag clear then sees every
        write made inside. Entering (above) must stay sequentially consistent. */
    void endAccess (Party party) noexcept { busyFlag (party).store (false, std::memory_order_release); }

    /** Sets a party's acknowledgement on its behalf (the party is absent or being stopped). */
    void acknowledge (Party party) noexcept { acknowledgement (party).exchange (true); }

    /** Sets the three acknowledgements: audio, display, analyser thread. */
    void acknowledgeAll() noexcept
    {
        fftPaused.exchange (true);
        audioPaused.exchange (true);
        guiPaused.exchange (true);
    }

    bool isAcknowledged (Party party) const noexcept { return acknowledgement (party).load(); }

    /** True when all three have acknowledged and none of them is still inside the storage. */
    bool isReadyToRebuild() const noexcept
    {
        return audioPaused.load() && guiPaused.load() && fftPaused.load()
            && ! audioBusy.load() && ! fftBusy.load();
    }

    /** Ends the pause: clears the request, then the three acknowledgements. */
    void resume() noexcept
    {
        pauseRequested.exchange (false);
        audioPaused.exchange (false);
        guiPaused.exchange (false);
        fftPaused.exchange (false);
    }

private:
    std::atomic<bool>& acknowledgement (Party party) noexcept
    {
        return party == Party::audio ? audioPaused : (party == Party::gui ? guiPaused : fftPaused);
    }

    const std::atomic<bool>& acknowledgement (Party party) const noexcept
    {
        return party == Party::audio ? audioPaused : (party == Party::gui ? guiPaused : fftPaused);
    }

    std::atomic<bool>& busyFlag (Party party) noexcept
    {
        return party == Party::audio ? audioBusy : (party == Party::gui ? guiBusy : fftBusy);
    }

    std::atomic<bool> pauseRequested { false };
    std::atomic<bool> audioPaused { true }, guiPaused { true }, fftPaused { true };
    std::atomic<bool> audioBusy { false }, guiBusy { false }, fftBusy { false };
};
