// The five parameters, their texts, and the two place-selection operations of the editor.
#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"

namespace lumetra
{

juce::String percentText (float value, int /*maximumLength*/)
{
    // roundToInt sends a value exactly halfway between two whole numbers to the even one.
    return juce::String (juce::roundToInt (value)) + "%";
}

juce::String decibelText (float value, int /*maximumLength*/)
{
    const auto number = juce::String (static_cast<double> (value), 1);
    return (value > 0.0f ? "+" + number : number) + " dB";
}

} // namespace lumetra

juce::AudioProcessorValueTreeState::ParameterLayout LumetraProcessor::createLayout()
{
    juce::StringArray placeChoices;

    for (const auto& row : lumetra::places)
        placeChoices.add (lumetra::placeName (row.id));

    const auto percentAttributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (lumetra::percentText);
    const auto decibelAttributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (lumetra::decibelText);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "place", 1 }, "Place", placeChoices, 0));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "amount", 1 }, "Amount",
                                                             juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 1.0f),
                                                             70.0f, percentAttributes));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "mix", 1 }, "Mix",
                                                             juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 1.0f),
                                                             100.0f, percentAttributes));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "output", 1 }, "Output",
                                                             juce::NormalisableRange<float> (-24.0f, 12.0f, 0.1f, 1.0f),
                                                             0.0f, decibelAttributes));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "original", 1 }, "Hear Original", false));

    return layout;
}

void LumetraProcessor::selectPlace (int row)
{
    auto* place = parameters.getParameter ("place");

    if (place == nullptr)
        return;

    const auto clampedRow = juce::jlimit (0, lumetra::numPlaces - 1, row);

    // A single value change, no gesture: re-selecting the current row still notifies the host.
    place->setValueNotifyingHost (place->convertTo0to1 (static_cast<float> (clampedRow)));
}

void LumetraProcessor::stepPlace (int delta)
{
    const auto current = juce::roundToInt (parameters.getRawParameterValue ("place")->load());

    // Both remainders truncate toward zero; adding numPlaces in between keeps the result in 0..16.
    // Reducing delta first gives the same row and cannot overflow for any delta.
    const auto shifted = current + delta % lumetra::numPlaces;
    selectPlace ((shifted % lumetra::numPlaces + lumetra::numPlaces) % lumetra::numPlaces);
}
