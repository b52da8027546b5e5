/*
 * Tests for the Knob component, a caption above a rotary slider bound to one parameter of the
 * processor. Each test builds a fresh LumetraProcessor and a Knob for one parameter id. It then
 * checks what the knob paints through a Recording, how the slider and its value box are laid out,
 * which colours are set, and how parameter values pass both ways between the slider and
 * processor.parameters.
 */
#include "EditorTestSupport.h"
#include "Knob.h"
#include "Palette.h"

namespace lumetra
{
namespace
{

using namespace test;

// Returns the slider's first Label child, which is its value box, or nullptr if the slider has
// none.
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

TEST (Knob, CaptionIsDrawnUpperCasedInTheTopStrip)
{
    LumetraProcessor processor;

    // At height 128 the expected caption strip is 16 pixels tall, while at height 12 it shrinks to
    // 12, the knob's whole height.
    const struct { int height; float captionHeight; } cases[] { { 128, 16.0f }, { 12, 12.0f } };

    for (const auto& c : cases)
    {
        Knob knob (processor.parameters, "mix", "Mix");
        knob.setSize (86, c.height);
        EXPECT_EQ (knob.label, "Mix");

        const Recording recording (knob);
        const auto font = makeFont (11.0f, true);
        // The expected glyphs are "MIX" centred in the top strip, so the caption "Mix" must be
        // drawn upper-cased.
        const auto expected = drawnTextGlyphs (font, "MIX", { 0.0f, 0.0f, 86.0f, c.captionHeight }, juce::Justification::centred);
        expectSameGlyphs (recording.context.glyphs, expected, "caption at height " + juce::String (c.height));

        for (const auto& glyph : recording.context.glyphs)
        {
            EXPECT_EQ (argb (glyph.colour), argb (palette::muted));
            EXPECT_FLOAT_EQ (glyph.font.getHeight(), 11.0f);
            EXPECT_TRUE (glyph.font.isBold());
        }

        // An empty fill list means the knob paints no shapes of its own.
        EXPECT_TRUE (recording.context.fills.empty()) << "the knob draws only its caption";
    }
}

TEST (Knob, SliderSitsBelowTheCaptionWithItsTextBox)
{
    LumetraProcessor processor;
    Knob knob (processor.parameters, "amount", "Amount");

    knob.setSize (86, 128);
    // The slider starts 18 pixels down, so at height 128 it gets 128 − 18 = 110 pixels.
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 18, 86, 110));
    EXPECT_TRUE (knob.slider.isVisible());
    EXPECT_EQ (knob.slider.getParentComponent(), &knob);

    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 80);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 18);
    EXPECT_TRUE (knob.slider.isTextBoxEditable());

    // The text box takes the bottom 18 pixels of the slider, 80 wide.
    auto* textBox = textBoxOf (knob.slider);
    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->getHeight(), 18);
    EXPECT_EQ (textBox->getWidth(), 80);
    // The box's bottom is in the slider's coordinates, so 110 means it ends at the slider's full
    // height.
    EXPECT_EQ (textBox->getBottom(), 110);

    // At a height of 18 or less the slider keeps y = 18 and its height stops at 0 instead of going
    // negative.
    knob.setSize (86, 18);
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 18, 86, 0));
    knob.setSize (86, 10);
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 18, 86, 0));
}

TEST (Knob, ColoursLeaveTheTextBoxWithoutOutline)
{
    LumetraProcessor processor;
    Knob knob (processor.parameters, "output", "Output");

    EXPECT_EQ (argb (knob.slider.findColour (juce::Slider::rotarySliderFillColourId)), argb (palette::accent));
    EXPECT_EQ (argb (knob.slider.findColour (juce::Slider::rotarySliderOutlineColourId)), argb (palette::surface));
    EXPECT_EQ (argb (knob.slider.findColour (juce::Slider::thumbColourId)), argb (palette::text));
    EXPECT_EQ (argb (knob.slider.findColour (juce::Slider::textBoxTextColourId)), argb (palette::text));
    // An alpha of 0 hides the box outline, and the background colour is left unset.
    EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId).getAlpha(), 0);
    EXPECT_FALSE (knob.slider.isColourSpecified (juce::Slider::textBoxBackgroundColourId));
}

TEST (Knob, DoubleClickAndAltClickReturnToTheParameterDefault)
{
    const struct { const char* id; const char* caption; float moved; float defaultValue; } cases[] {
        { "amount", "Amount", 12.0f, 70.0f },
        { "mix", "Mix", 40.0f, 100.0f },
        { "output", "Output", -7.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        LumetraProcessor processor;
        Knob knob (processor.parameters, c.id, c.caption);
        knob.setSize (86, 128);

        EXPECT_TRUE (knob.slider.isDoubleClickReturnEnabled()) << c.id;
        // The return value must equal each case's defaultValue, which is the parameter default the
        // knob resets to.
        EXPECT_NEAR (knob.slider.getDoubleClickReturnValue(), c.defaultValue, 1.0e-4) << c.id;

        setRawValue (processor, c.id, c.moved);
        ASSERT_NEAR (knob.slider.getValue(), c.moved, 1.0e-4) << c.id << ": the slider follows the parameter";
        // This double-click goes straight to the slider and needs no window on screen.
        knob.slider.mouseDoubleClick (mouseEventFor (knob.slider, {}, false, 2));
        EXPECT_NEAR (rawValue (processor, c.id), c.defaultValue, 1.0e-4) << c.id << " after a double-click";

        setRawValue (processor, c.id, c.moved);
        // Alt plus the left button makes the reset happen across one press and release.
        const auto altClick = mouseEventFor (knob.slider, juce::ModifierKeys (juce::ModifierKeys::altModifier
                                                                               | juce::ModifierKeys::leftButtonModifier), false);
        knob.slider.mouseDown (altClick);
        knob.slider.mouseUp (altClick);
        EXPECT_NEAR (rawValue (processor, c.id), c.defaultValue, 1.0e-4) << c.id << " after an alt-click";
    }
}

TEST (Knob, TypedValueReachesTheParameter)
{
    LumetraProcessor processor;
    Knob knob (processor.parameters, "output", "Output");
    knob.setSize (86, 128);

    auto* textBox = textBoxOf (knob.slider);
    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->getText(), "0.0 dB");

    // With a synchronous notification the parameter changes before the next line reads it, and the
    // box then reformats the text to "-3.5 dB".
    textBox->setText ("-3.5", juce::sendNotificationSync);
    EXPECT_NEAR (rawValue (processor, "output"), -3.5f, 1.0e-4f);
    EXPECT_EQ (textBox->getText(), "-3.5 dB");
}

} // namespace
} // namespace lumetra
