#pragma once

// One step of JUCE's message loop, for tests that run it themselves on the message thread.
// MessageManager::runDispatchLoopUntil, which wraps this step, exists only with JUCE_MODAL_LOOPS_PERMITTED,
// and the plug-in's code is built without. The step is JUCE's native messaging, the same on every platform;
// JUCE 8 moved it into juce::detail.

#include <juce_events/juce_events.h>

#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace lumetra::test
{
/** Delivers the next message; with returnIfNoPendingMessages, false at once when there is none. */
inline bool dispatchNextMessage (bool returnIfNoPendingMessages)
{
    return juce::detail::dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages);
}
} // namespace lumetra::test
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace lumetra::test
{
/** Delivers the next message; with returnIfNoPendingMessages, false at once when there is none. */
inline bool dispatchNextMessage (bool returnIfNoPendingMessages)
{
    return juce::dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages);
}
} // namespace lumetra::test
#endif
