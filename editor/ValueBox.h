#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lumetra
{

/** A knob's value box: JUCE's slider text box, except that editing it puts the plug-in in no modal state.

    JUCE makes a label that is being edited modal. A press in another window of the plug-in (a second editor
    in the same host) then brings the edited window to the front before the press is handled, and JUCE,
    which places every window embedded in a host window by one shared parent position, finds the press in
    the edited window at the same spot: the other editor's press acted on this one. Without the modal state
    a press acts where it lands; the edit ends as the box loses the keyboard, which a press elsewhere, in this
    window or another, takes from it.

    When the edit ends while the box still has the keyboard (Return, Escape), JUCE deletes the focused text
    editor and leaves the keyboard with no component; the box hands it to the plug-in's editor instead, so
    that the arrows step the places. An edit ended by Tab leaves it where Tab put it. */
class ValueBox : public juce::Label
{
public:
    ValueBox();

    // The ways a slider's box starts editing, a click and Tab; each leaves the modal state that the edit has
    // just entered.
    void mouseUp (const juce::MouseEvent& event) override;
    void focusGained (FocusChangeType cause) override;

    /** The wheel turns the knob, not the box (as JUCE's own box does). */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    /** Screen readers read the slider, which speaks for its box (as with JUCE's own box). */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void leaveModalState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBox)
};

/** JUCE's look, with a ValueBox as every slider's text box. */
class ValueBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
};

} // namespace lumetra
