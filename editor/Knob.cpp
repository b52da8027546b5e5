#include "Knob.h"

#include "EditorFocus.h"
#include "Palette.h"

namespace lumetra
{

namespace
{
    constexpr int captionHeight = 16;
    constexpr int sliderTop = 18; // two pixels below the caption strip
    constexpr int textBoxWidth = 80;
    constexpr int textBoxHeight = 18;
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& caption)
    : slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
      label (caption),
      parameter (state.getParameter (parameterId))
{
    if (parameter != nullptr)
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, state.undoManager);

    slider.setLookAndFeel (&valueBoxLook);
    slider.onDragStart = [this] { dragging = true; };
    slider.onDragEnd = [this] { dragging = false; };

    slider.setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, palette::surface);
    slider.setColour (juce::Slider::thumbColourId, palette::text);
    slider.setColour (juce::Slider::textBoxTextColourId, palette::text);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);

    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);

    // Double-click (or alt-click) returns the knob to the parameter's default, in the parameter's units.
    if (parameter != nullptr)
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));

    addAndMakeVisible (slider);

    // JUCE would give a press on the dial (a drag, a double-click) or on the caption to the value box, the
    // first part of the knob that takes the keyboard, and the next arrow key would move the knob instead of
    // the place; mouseDown gives it to the editor. The box still takes it when clicked, or reached with Tab.
    setMouseClickGrabsKeyboardFocus (false);
    slider.setMouseClickGrabsKeyboardFocus (false);
    slider.addMouseListener (this, false);
}

Knob::~Knob()
{
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;

    // A drag still held when the host closes the editor never sees its release, and the slider ends it only
    // as it goes, after the attachment: the gesture is ended here, or the host would keep the parameter
    // touched (in touch or latch automation, still written).
    if (dragging && parameter != nullptr)
    {
        attachment.reset();
        parameter->endChangeGesture();
    }
}

void Knob::setTooltip (const juce::String& text)
{
    slider.setTooltip (text);

    // JUCE copies the slider's tooltip to its value box only when it creates the box (in the constructor
    // and at each text-box style or look-and-feel change), so a tooltip set later must be passed on.
    for (auto* child : slider.getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
            client->setTooltip (text);
}

void Knob::mouseDown (const juce::MouseEvent&)
{
    giveKeyboardToEditor (*this);
}

void Knob::paint (juce::Graphics& g)
{
    g.setColour (palette::muted);
    g.setFont (makeFont (11.0f, true));
    const auto captionArea = juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(),
                                                     (float) juce::jmin (captionHeight, getHeight()));
    g.drawText (label.toUpperCase(), captionArea, juce::Justification::centred, true);
}

void Knob::resized()
{
    slider.setBounds (0, sliderTop, getWidth(), juce::jmax (0, getHeight() - sliderTop));
}

} // namespace lumetra
