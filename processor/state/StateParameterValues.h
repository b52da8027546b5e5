#pragma once

// The parameters' values in a state tree: the numbers that JUCE's value-tree state is handed, and the
// values a save writes.

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumetra
{

/** False unless the "value" of every child of the tree is a number (readStateNumber): the value-tree state
    reads a parameter from a child of any type, and a child it does not know may be a later version's
    parameter. When true, the value of each child that the value-tree state reads a parameter from is
    replaced by its number, so that JUCE never reads a number from text itself. */
bool readValuesAsNumbers (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters);

/** Writes each parameter's present value, as JUCE writes a value that changed, into the child that the
    value-tree state reads the parameter from. JUCE itself rewrites only the values of parameters that
    changed since its last write, so the text it keeps otherwise ("0.5" for a switch that was on already)
    would depend on the values the parameters held before. */
void writeParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters);

} // namespace lumetra
