/*
 * Checks the pause handshake that guards shared storage among the audio, gui and fft parties. A
 * fresh handshake counts as acknowledged, has no request, and refuses every access. After
 * requestPause, each party's next beginAccess fails and counts as that party's acknowledgement.
 * isReadyToRebuild turns true only once all three have acknowledged and no access is still open.
 * resume clears the request and lets access through again.
 */
#include "analyser/TdFftPauseHandshake.h"

#include <gtest/gtest.h>

#include <thread>

using Party = TdFftPauseHandshake::Party;

TEST (FftPauseHandshake, StartsAcknowledgedWithNoRequest)
{
    TdFftPauseHandshake handshake;
    EXPECT_FALSE (handshake.isPauseRequested());
    EXPECT_TRUE (handshake.isReadyToRebuild());

    // Access stays refused until the first resume.
    for (auto party : { Party::audio, Party::gui, Party::fft })
        EXPECT_FALSE (handshake.beginAccess (party)) << "no party may touch storage that was never built";
}

TEST (FftPauseHandshake, EachPartyAcknowledgesARaisedRequestAtItsNextCheck)
{
    TdFftPauseHandshake handshake;
    // resume opens access, which is why the first beginAccess below succeeds.
    handshake.resume();
    ASSERT_TRUE (handshake.beginAccess (Party::audio));
    handshake.endAccess (Party::audio);

    handshake.requestPause();
    EXPECT_FALSE (handshake.isReadyToRebuild());

    // A refused beginAccess is the party's acknowledgement, and the false result tells it to skip
    // its work.
    EXPECT_FALSE (handshake.beginAccess (Party::audio));
    EXPECT_FALSE (handshake.beginAccess (Party::gui));
    EXPECT_FALSE (handshake.isReadyToRebuild()) << "the analyser thread has not acknowledged yet";

    // fft is the last of the three to check, so readiness flips with it.
    EXPECT_FALSE (handshake.beginAccess (Party::fft));
    EXPECT_TRUE (handshake.isReadyToRebuild());

    handshake.resume();
    EXPECT_FALSE (handshake.isPauseRequested());
    EXPECT_TRUE (handshake.beginAccess (Party::audio));
    handshake.endAccess (Party::audio);
}

TEST (FftPauseHandshake, ForcedAcknowledgementWaitsForABlockStillWriting)
{
    TdFftPauseHandshake handshake;
    handshake.resume();

    ASSERT_TRUE (handshake.beginAccess (Party::audio)); // a block is writing
    handshake.requestPause();
    // acknowledgeAll marks every party without waiting for their checks, but an access already
    // open still holds readiness back until its endAccess.
    handshake.acknowledgeAll();
    EXPECT_FALSE (handshake.isReadyToRebuild());

    handshake.endAccess (Party::audio);
    EXPECT_TRUE (handshake.isReadyToRebuild());
}

TEST (FftPauseHandshake, AudioThreadNeverWritesDuringARebuild)
{
    TdFftPauseHandshake handshake;
    handshake.resume();

    // overlapped records any access by the audio thread that falls inside the window the main
    // thread marks as rebuilding.
    std::atomic<bool> stop { false }, rebuilding { false }, overlapped { false };
    std::thread audio ([&]
    {
        while (! stop.load())
        {
            if (handshake.beginAccess (Party::audio))
            {
                if (rebuilding.load())
                    overlapped = true;

                handshake.endAccess (Party::audio);
            }
        }
    });

    for (int round = 0; round < 2000; ++round)
    {
        handshake.requestPause();
        handshake.acknowledgeAll();

        while (! handshake.isReadyToRebuild())
            std::this_thread::yield();

        // rebuilding is set only after isReadyToRebuild holds, so any audio access inside this
        // window would break the handshake.
        rebuilding = true;
        std::this_thread::yield();
        rebuilding = false;
        handshake.resume();
    }

    stop = true;
    audio.join();
    EXPECT_FALSE (overlapped.load());
}
