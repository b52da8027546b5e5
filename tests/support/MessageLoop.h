#pragma once

// The message loop run by hand for tests on the plug-in's code: timers, async updates, repaints and, with a
// display, the window system's events.

#include "MessageQueue.h"

#include <chrono>
#include <thread>

namespace lumetra::test
{

/** Runs the message loop on this thread (the message thread) for a while. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (! dispatchNextMessage (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

} // namespace lumetra::test
