#include "AllocationCounter.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace
{

using lumetra::test::Access;
using lumetra::test::setParameter;
using lumetra::test::ThreadAllocationCounter;

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
}

TEST (Realtime, AudioCallbackAllocatesOnlyTheFilterListWhenTheEngineSwitchesPlace)
{
    // Whether switching to a place allocates its filter list: an empty list allocates nothing.
    std::array<std::size_t, 18> switchAllocations {};
    for (int id = 1; id <= 17; ++id)
        switchAllocations[static_cast<size_t> (id)] = lumetra::makePlaceProfile (id).filters.empty() ? 0 : 1;

    LumetraProcessor p;
    p.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (20240611);
    int switches = 0;
    int blocksWithPlaceChange = 0;
    std::size_t switchAllocationsCounted = 0;

    for (int block = 0; block < 4000; ++block)
    {
        // Automation of every parameter between blocks, as a host delivers it; place changes land in every
        // phase of a fade, and an occasional prepare makes the next block take the place at once.
        setParameter (p, "amount", random.nextFloat() * 100.0f);
        setParameter (p, "mix", random.nextFloat() * 100.0f);
        setParameter (p, "output", -24.0f + 36.0f * random.nextFloat());

        if (block % 37 == 0)
            setParameter (p, "original", random.nextBool() ? 1.0f : 0.0f);

        if (random.nextInt (3) == 0)
        {
            setParameter (p, "place", static_cast<float> (random.nextInt (17)));
            ++blocksWithPlaceChange;
        }

        if (block % 700 == 699)
            p.prepareToPlay (block % 1400 == 699 ? 44100.0 : 48000.0, 256);

        fillWithNoise (buffer, random);
        const int placeBefore = Access::engine (p).place;

        const ThreadAllocationCounter counter;
        p.processBlock (buffer, midi);
        const auto allocations = counter.count();

        // At most one switch per block: a change becomes pending only at the start of a block.
        const int placeAfter = Access::engine (p).place;
        const bool switched = placeAfter != placeBefore;
        switches += switched ? 1 : 0;
        switchAllocationsCounted += allocations;
        ASSERT_EQ (allocations, switched ? switchAllocations[static_cast<size_t> (placeAfter)] : 0u)
            << "block " << block << ", place " << placeBefore << " -> " << placeAfter;
    }

    EXPECT_GT (blocksWithPlaceChange, 1000);
    EXPECT_GT (switches, 500);
    EXPECT_GT (switchAllocationsCounted, 500u);
}

// Holds the calling thread inside whatever locks JUCE holds around the callback, until released.
struct Gate
{
    juce::WaitableEvent entered, released;
    std::atomic<bool> armed { true };

    void pass()
    {
        if (armed.exchange (false))
        {
            entered.signal();
            released.wait (-1);
        }
    }
};

struct TreeBlocker : juce::ValueTree::Listener
{
    explicit TreeBlocker (Gate& g) : gate (g) {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { gate.pass(); }
    Gate& gate;
};

struct ParameterBlocker : juce::AudioProcessorValueTreeState::Listener
{
    explicit ParameterBlocker (Gate& g) : gate (g) {}
    void parameterChanged (const juce::String&, float) override { gate.pass(); }
    Gate& gate;
};

TEST (Realtime, AudioCallbackRunsWhileOtherThreadsHoldEveryLockItCouldTake)
{
    // The proof: three threads park inside the locks that the processor's audio path could reach, and the
    // callback must still run many blocks, a place switch among them, to the end.
    // - a host save thread, inside copyState, holds the value-tree state's lock (parked in a tree listener);
    // - a host automation thread, inside setValueNotifyingHost, holds the "output" parameter's listener
    //   locks (parked in a parameter listener);
    // - this thread holds the processor's callback lock, which the wrapper, not the processor, takes.
    // A callback that took any of them would block until the timeout below.
    LumetraProcessor p;
    p.prepareToPlay (48000.0, 256);
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi); // takes "Car Stereo" at once
    }
    setParameter (p, "place", 11.0f);  // the callback will switch to "Megaphone", id 12
    setParameter (p, "mix", 30.0f);    // gives the save something to write into the tree

    Gate saveGate, automationGate;
    TreeBlocker treeBlocker (saveGate);
    ParameterBlocker parameterBlocker (automationGate);
    p.parameters.state.addListener (&treeBlocker);
    p.parameters.addParameterListener ("output", &parameterBlocker);

    std::thread saver ([&p] { juce::MemoryBlock block; p.getStateInformation (block); });
    ASSERT_TRUE (saveGate.entered.wait (10000));

    std::thread automation ([&p] { setParameter (p, "output", -3.0f); });
    ASSERT_TRUE (automationGate.entered.wait (10000));

    juce::WaitableEvent finished;
    std::atomic<int> blocksDone { 0 };
    int switchedTo = -1;

    {
        const juce::ScopedLock callbackLock (p.getCallbackLock());

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (7);

            for (int block = 0; block < 200; ++block)
            {
                fillWithNoise (buffer, random);
                p.processBlock (buffer, midi);
                blocksDone.fetch_add (1);
            }

            switchedTo = Access::currentPlace (p);
            finished.signal();
        });

        const bool finishedInTime = finished.wait (30000);
        EXPECT_TRUE (finishedInTime) << "the callback blocked after " << blocksDone.load() << " blocks";

        // Let everything go before joining, whether or not the callback got through.
        saveGate.released.signal();
        automationGate.released.signal();

        if (! finishedInTime)
        {
            // The audio thread waits for the callback lock that this scope still holds: leave it first.
            const juce::ScopedUnlock unlock (p.getCallbackLock());
            audio.join();
        }
        else
        {
            audio.join();
        }
    }

    saver.join();
    automation.join();
    p.parameters.removeParameterListener ("output", &parameterBlocker);
    p.parameters.state.removeListener (&treeBlocker);

    EXPECT_EQ (blocksDone.load(), 200);
    EXPECT_EQ (switchedTo, 12);
}

} // namespace
