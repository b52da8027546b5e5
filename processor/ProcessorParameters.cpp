// The five parameters, their texts, and the two place-selection operations of the editor.
#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"
#include "TypedNumber.h"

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

namespace
{
/** A float parameter whose typed values (the editor's value boxes, the host's parameter field) are never a
    guess: text that holds no number leaves the parameter where it is, a comma is a decimal point, the unit
    may be typed with the number, and numbers outside the range are clamped. */
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const char* id, const char* name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               juce::String (*valueToText) (float, int),
                                                               const char* unit)
{
    // The text-to-value function answers the parameter's own value for text without a number. It is part of
    // the parameter's attributes, so it reaches the parameter through this cell, filled once it exists.
    auto self = std::make_shared<juce::AudioParameterFloat*> (nullptr);

    const auto valueFromText = [self, range, unit = juce::String (unit)] (const juce::String& text)
    {
        if (const auto number = lumetra::readTypedNumber (text, unit))
            return juce::jlimit (range.start, range.end, static_cast<float> (*number));

        return (*self)->get();
    };

    auto parameter = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (valueToText).withValueFromStringFunction (valueFromText));
    *self = parameter.get();
    return parameter;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout LumetraProcessor::createLayout()
{
    juce::StringArray placeChoices;

    for (const auto& row : lumetra::places)
        placeChoices.add (lumetra::placeName (row.id));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "place", 1 }, "Place", placeChoices, 0));
    layout.add (makeFloatParameter ("amount", "Amount", juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 1.0f), 70.0f,
                                    lumetra::percentText, "%"));
    layout.add (makeFloatParameter ("mix", "Mix", juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 1.0f), 100.0f,
                                    lumetra::percentText, "%"));
    layout.add (makeFloatParameter ("output", "Output", juce::NormalisableRange<float> (-24.0f, 12.0f, 0.1f, 1.0f), 0.0f,
                                    lumetra::decibelText, "dB"));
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
