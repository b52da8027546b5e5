// A host's threads at once: an audio thread that calls processBlock without pause, while the message
// thread automates every parameter, selects and steps places, saves and restores the state and runs an open
// editor whose timer polls the level, or while a host thread of its own saves and restores. Built with
// ThreadSanitizer as well (`make test-threads`), where any data race fails the run.
#include "LumetraProcessor.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using lumetra::test::pumpMessages;

constexpr std::array<const char*, 5> parameterIds { "place", "amount", "mix", "output", "original" };
using Values = std::array<float, 5>;

Values rawValues (LumetraProcessor& p)
{
    Values v {};
    for (std::size_t i = 0; i < parameterIds.size(); ++i)
        v[i] = p.parameters.getRawParameterValue (parameterIds[i])->load();
    return v;
}

/** The host's audio thread: processBlock on fresh noise, block after block, inside the processor's
    callback lock as JUCE's wrapper calls it, until stopped. */
class AudioThread
{
public:
    explicit AudioThread (LumetraProcessor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<long> blocks { 0 };
    std::atomic<long> nonFiniteSamples { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (99);

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        nonFiniteSamples.fetch_add (1);

            blocks.fetch_add (1);
        }
    }

    LumetraProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** A saved block and the values it restores, found by restoring it into a processor of its own. */
struct SavedState
{
    juce::MemoryBlock block;
    Values values;
};

SavedState savedState (const juce::MemoryBlock& block)
{
    LumetraProcessor reference;
    reference.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    return { block, rawValues (reference) };
}

void automateEveryParameter (LumetraProcessor& p, juce::Random& random)
{
    for (auto* parameter : p.getParameters())
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (random.nextFloat());
        parameter->endChangeGesture();
    }
}

class ConcurrentHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 256);
        editor.reset (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setSize (980, 600);
    }

    void TearDown() override
    {
        // As a host's wrapper closes the window: the processor hears of it before the editor goes.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        pumpMessages (50);
    }

    /** Paints the editor, as the host's window would, reading the parameters and the level. */
    void paintEditor() { editor->createComponentSnapshot (editor->getLocalBounds()); }

    LumetraProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (ConcurrentHost, MessageThreadDrivesEverythingWhileAudioRuns)
{
    juce::Random random (2024);
    std::vector<SavedState> saved;
    int restores = 0;

    AudioThread audio (processor);

    for (int step = 0; step < 400; ++step)
    {
        switch (random.nextInt (6))
        {
            case 0: automateEveryParameter (processor, random); break;
            case 1: processor.selectPlace (random.nextInt (17)); break;
            case 2: processor.stepPlace (random.nextInt ({ -20, 21 })); break;

            case 3:
            {
                juce::MemoryBlock block;
                processor.getStateInformation (block);
                const auto now = rawValues (processor);
                saved.push_back (savedState (block));
                // The block holds the values of the moment it was saved, all five of them.
                ASSERT_EQ (saved.back().values, now) << "step " << step;
                break;
            }

            case 4:
            {
                if (saved.empty())
                    break;

                const auto& state = saved[static_cast<std::size_t> (random.nextInt (static_cast<int> (saved.size())))];
                processor.setStateInformation (state.block.getData(), static_cast<int> (state.block.getSize()));
                ++restores;
                // Every parameter holds the value of the block restored: no mixture of two states.
                ASSERT_EQ (rawValues (processor), state.values) << "step " << step;
                break;
            }

            default: paintEditor(); break;
        }

        pumpMessages (random.nextInt ({ 1, 4 }));
    }

    audio.stop();

    EXPECT_GT (restores, 10);
    EXPECT_GT (audio.blocks.load(), 50);
    EXPECT_EQ (audio.nonFiniteSamples.load(), 0);
}

TEST_F (ConcurrentHost, StateFromAHostThreadWhileTheEditorIsOpen)
{
    // A host may save and restore on a thread of its own. Here that thread is the only writer of the
    // parameters, so after each restore it must find exactly the values of the block it restored, while
    // the message thread runs the editor and the value-tree state's own timer, and the audio runs.
    std::vector<SavedState> blocks;
    {
        LumetraProcessor source;
        juce::Random random (7);

        for (int i = 0; i < 8; ++i)
        {
            automateEveryParameter (source, random);
            juce::MemoryBlock block;
            source.getStateInformation (block);
            blocks.push_back (savedState (block));
        }
    }

    AudioThread audio (processor);
    std::atomic<bool> hostDone { false };
    std::atomic<int> tornRestores { 0 };
    std::atomic<int> restores { 0 };

    std::thread host ([&]
    {
        juce::Random random (11);

        for (int i = 0; i < 300; ++i)
        {
            const auto& state = blocks[static_cast<std::size_t> (random.nextInt (static_cast<int> (blocks.size())))];
            processor.setStateInformation (state.block.getData(), static_cast<int> (state.block.getSize()));
            restores.fetch_add (1);

            if (rawValues (processor) != state.values)
                tornRestores.fetch_add (1);

            if (i % 3 == 0)
            {
                juce::MemoryBlock block;
                processor.getStateInformation (block);
            }
        }

        hostDone = true;
    });

    for (int tick = 0; ! hostDone; ++tick)
    {
        pumpMessages (2);
        if (tick % 8 == 0)
            paintEditor();
    }

    host.join();
    pumpMessages (100); // the attachments' updates from the host thread arrive here
    audio.stop();

    EXPECT_EQ (restores.load(), 300);
    EXPECT_EQ (tornRestores.load(), 0);
    EXPECT_GT (audio.blocks.load(), 50);
    EXPECT_EQ (audio.nonFiniteSamples.load(), 0);
}

/** Sleeps inside the value-tree state's lock: replaceState holds it while it redirects the tree and calls
    this listener. Only the first redirect once armed: a restore replaces the state more than once. */
struct SlowTreeListener : juce::ValueTree::Listener
{
    void valueTreeRedirected (juce::ValueTree&) override
    {
        if (! armed.exchange (false))
            return;

        blocksAtEntry = audioBlocks->load();
        inside = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
        blocksAtExit = audioBlocks->load();
        left = std::chrono::steady_clock::now();
        inside = false;
    }

    std::atomic<bool> armed { false };
    std::atomic<bool> inside { false };
    const std::atomic<long>* audioBlocks = nullptr;
    long blocksAtEntry = 0;
    long blocksAtExit = 0;
    std::chrono::steady_clock::time_point left;
};

TEST_F (ConcurrentHost, AudioNeverWaitsForTheStateLock)
{
    // The proof: a restore holds the value-tree state's lock for 400 ms; a save on a third thread, which
    // needs that lock, cannot finish before the restore lets go (so the lock is held), while the audio
    // thread completes block after block in the same time (so it never waits for that lock).
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    AudioThread audio (processor);
    while (audio.blocks.load() < 5)
        std::this_thread::yield();

    SlowTreeListener listener;
    listener.audioBlocks = &audio.blocks;
    processor.parameters.state.addListener (&listener);
    listener.armed = true;

    std::thread restorer ([&] { processor.setStateInformation (block.getData(), static_cast<int> (block.getSize())); });

    while (! listener.inside)
        std::this_thread::yield();

    std::chrono::steady_clock::time_point saveStarted, saveFinished;
    std::thread saver ([&]
    {
        juce::MemoryBlock copy;
        saveStarted = std::chrono::steady_clock::now();
        processor.getStateInformation (copy);
        saveFinished = std::chrono::steady_clock::now();
    });

    restorer.join();
    saver.join();
    listener.armed = false;
    processor.parameters.state.removeListener (&listener);
    audio.stop();

    ASSERT_LT (saveStarted, listener.left) << "the save came too late to meet the held lock";
    EXPECT_GE (saveFinished, listener.left) << "the save did not wait: the lock was not held";
    EXPECT_GE (listener.blocksAtExit - listener.blocksAtEntry, 10) << "the audio thread stalled while the lock was held";
    EXPECT_EQ (audio.nonFiniteSamples.load(), 0);
}

} // namespace
