#pragma once

#include "StandaloneOnDesktop.h"

#include <gtest/gtest.h>

#include <sys/types.h>

namespace solvanor::test
{
/** A saved state the next window's instance starts from (empty: none), as the app restores its last session. The
    program's createPluginFilter (StandaloneUnderOpenbox.cpp) builds each window's instance from it. */
extern juce::MemoryBlock stateToRestore;

/** Asks the window manager something it answers on the window (a new icon name, which openbox answers with the
    visible icon name) and waits for the answer: everything asked of the window manager before, and every notice it
    sent the window meanwhile, has been handled by then. False when no answer came within capMs (a window manager
    held, or none). Any thread. */
bool windowManagerRoundTrip (void* window, int capMs = 20000);

/** Where the X server has a window (a JUCE peer's native handle) on the screen now. Any thread. */
juce::Rectangle<int> serverBounds (void* window);

/** The standalone app's window under openbox (on-test-display.sh --window-manager): its maximise, resizes and moves
    come through the X server from outside the process, as a user's do. Message thread. */
class StandaloneUnderOpenbox : public StandaloneOnDesktop
{
protected:
    void SetUp() override
    {
        StandaloneOnDesktop::SetUp();
        ASSERT_EQ (std::system ("wmctrl -m >/dev/null 2>&1"), 0) << "no window manager on the display (on-test-display.sh --window-manager)";
    }

    void TearDown() override
    {
        // A test that stopped mid-drag leaves no button held for the next.
        std::system ("xdotool keyup ctrl mouseup 1 >/dev/null 2>&1");
        StandaloneOnDesktop::TearDown();
        stateToRestore.reset();
    }

    /** Waits until the window manager manages the window opened (lists it among its clients): a request sent to a
        window it has not taken yet, a maximise say, is lost, as it would be on a busy desktop. False when it never
        took it. */
    bool waitUntilManaged()
    {
        const auto id = (juce::int64) (juce::pointer_sized_int) window->getPeer()->getNativeHandle();
        const auto managed = [id]
        {
            juce::ChildProcess list;
            if (! list.start ("wmctrl -l"))
                return false;

            for (const auto& line : juce::StringArray::fromLines (list.readAllProcessOutput()))
                if (line.upToFirstOccurrenceOf (" ", false, false).getHexValue64() == id)
                    return true;

            return false;
        };

        return pumpUntil (managed, 20000);
    }

    /** The window's X id as wmctrl and xdotool take it. */
    juce::String windowId() const
    {
        return "0x" + juce::String::toHexString ((juce::pointer_sized_int) window->getPeer()->getNativeHandle());
    }

    /** The window manager's process, or 0: on-test-display.sh starts it beside what runs the test (the test itself,
        or CTest's shard runner), so it is a child of one of the test's ancestors. */
    static pid_t windowManagerProcess()
    {
        for (auto ancestor = (int) getppid(); ancestor > 1;)
        {
            juce::ChildProcess pgrep;
            if (pgrep.start ("pgrep -P " + juce::String (ancestor) + " -x openbox"))
                if (const auto found = pgrep.readAllProcessOutput().trim().getIntValue(); found > 0)
                    return (pid_t) found;

            // /proc/<pid>/stat: "pid (name) state parent ...".
            const auto stat = juce::File ("/proc/" + juce::String (ancestor) + "/stat").loadFileAsString();
            ancestor = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "")[1].getIntValue();
        }

        return 0;
    }
};
} // namespace solvanor::test
