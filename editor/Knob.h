#pragma once

#include "ValueBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace lumetra
{

/** A rotary slider bound to one float parameter, with its caption drawn upper-cased above it. Pressing the
    caption or the dial, or ending a typed value, leaves the keyboard with the editor. */
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& caption);
    ~Knob() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Sets the slider's tooltip and shows it over the slider's value box too. */
    void setTooltip (const juce::String& text);

private:
    // Before the slider, which uses it until it goes.
    ValueBoxLookAndFeel valueBoxLook;

public:
    juce::Slider slider;
    const juce::String label;

private:
    juce::RangedAudioParameter* const parameter;
    bool dragging = false; // between the slider's drag start and end

    // Declared last so that it goes first: it still refers to the slider while it detaches.
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace lumetra
