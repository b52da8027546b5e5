#pragma once

// Read access to the processor's private switching state, and small helpers that drive its parameters
// the way a host or the editor does. Shared by every test suite that constructs a LumetraProcessor.

#include "LumetraProcessor.h"

struct LumetraProcessorTestAccess
{
    static lumetra::PlaceEngine& engine (LumetraProcessor& p) { return p.engine; }
    static double currentSampleRate (const LumetraProcessor& p) { return p.currentSampleRate; }
    static int currentPlace (const LumetraProcessor& p) { return p.currentPlace; }
    static int pendingPlace (const LumetraProcessor& p) { return p.pendingPlace; }
    static float placeFade (const LumetraProcessor& p) { return p.placeFade; }
    static float fadeStep (const LumetraProcessor& p) { return p.fadeStep; }
    static float processedBlend (const LumetraProcessor& p) { return p.processedBlend; }
    static float outputGain (const LumetraProcessor& p) { return p.outputGain; }
};

namespace lumetra::test
{

using Access = LumetraProcessorTestAccess;

/** The parameter with this id; the five ids always exist. */
inline juce::RangedAudioParameter& parameter (LumetraProcessor& p, const char* id)
{
    auto* found = p.parameters.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

/** Sets a parameter to a value in its own range, as host automation does. */
inline void setParameter (LumetraProcessor& p, const char* id, float plainValue)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (plainValue));
}

/** The raw value of a parameter, as the audio callback reads it. */
inline float rawValue (const LumetraProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

/** The switching state that a block may change, for before/after comparisons. */
struct SwitchingState
{
    int currentPlace;
    int pendingPlace;
    float placeFade;
    float processedBlend;
    float outputGain;
    float outputLevel;
    int enginePlace;

    static SwitchingState of (LumetraProcessor& p)
    {
        return { Access::currentPlace (p), Access::pendingPlace (p), Access::placeFade (p),
                 Access::processedBlend (p), Access::outputGain (p), p.outputLevel.load(),
                 Access::engine (p).place };
    }

    bool operator== (const SwitchingState& o) const
    {
        return currentPlace == o.currentPlace && pendingPlace == o.pendingPlace && placeFade == o.placeFade
               && processedBlend == o.processedBlend && outputGain == o.outputGain
               && outputLevel == o.outputLevel && enginePlace == o.enginePlace;
    }
};

} // namespace lumetra::test
