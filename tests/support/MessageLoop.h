#pragma once

// The message loop run by hand for tests on the plug-in's code: timers, async updates, repaints and, with a
// display, the window system's events.

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace juce
{
// The message loop's own step (JUCE's native messaging, the same on every platform). runDispatchLoopUntil,
// which wraps it, exists only with JUCE_MODAL_LOOPS_PERMITTED, and the plug-in is built without.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace lumetra::test
{

/** Runs the message loop on this thread (the message thread) for a while. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

} // namespace lumetra::test
