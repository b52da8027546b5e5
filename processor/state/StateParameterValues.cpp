#include "StateParameterValues.h"
#include "StateNumber.h"

#include <string_view>
#include <vector>

namespace lumetra
{

namespace
{

const juce::Identifier idName ("id");
const juce::Identifier valueName ("value");

/** Calls the function with the id of each parameter that the value-tree state holds and the child of the
    tree that it reads the parameter from: of the children whose "id" names the parameter, whatever their
    type, the last one (invalid when none does). */
template <typename Function>
void forEachChildReadForAParameter (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters,
                                    Function&& function)
{
    juce::StringArray ids;

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (parameters.getParameter (ranged->paramID) == ranged)
                ids.add (ranged->paramID);

    std::vector<juce::ValueTree> children (static_cast<std::size_t> (ids.size()));

    for (const auto& child : tree)
        if (const auto index = ids.indexOf (child.getProperty (idName).toString()); index >= 0)
            children[static_cast<std::size_t> (index)] = child;

    for (int i = 0; i < ids.size(); ++i)
        function (ids[i], children[static_cast<std::size_t> (i)]);
}

std::optional<double> numberOf (const juce::var& value)
{
    const auto text = value.toString();
    return readStateNumber (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

} // namespace

bool readValuesAsNumbers (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& child : tree)
        if (const auto* value = child.getPropertyPointer (valueName); value != nullptr && ! numberOf (*value))
            return false;

    forEachChildReadForAParameter (tree, parameters, [] (const juce::String&, juce::ValueTree child)
    {
        if (const auto* value = child.getPropertyPointer (valueName))
            child.setProperty (valueName, *numberOf (*value), nullptr);
    });

    return true;
}

void writeParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    forEachChildReadForAParameter (tree, parameters, [&parameters] (const juce::String& id, juce::ValueTree child)
    {
        if (child.isValid())
            child.setProperty (valueName, static_cast<double> (parameters.getRawParameterValue (id)->load()), nullptr);
    });
}

} // namespace lumetra
