#include "ValueBox.h"

#include "EditorFocus.h"

namespace lumetra
{

ValueBox::ValueBox() : juce::Label ({}, {})
{
    onEditorHide = [this]
    {
        if (hasKeyboardFocus (true))
            giveKeyboardToEditor (*this);
    };
}

void ValueBox::mouseUp (const juce::MouseEvent& event)
{
    juce::Label::mouseUp (event);
    leaveModalState();
}

void ValueBox::focusGained (FocusChangeType cause)
{
    juce::Label::focusGained (cause);
    leaveModalState();
}

std::unique_ptr<juce::AccessibilityHandler> ValueBox::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}

void ValueBox::leaveModalState()
{
    // Label::showEditor enters the modal state as its last step before returning; the editor stays open.
    if (isBeingEdited() && isCurrentlyModal (false))
        exitModalState (0);
}

juce::Label* ValueBoxLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // JUCE's box, set up by JUCE for this slider, passes its colours and justification on to ours.
    const std::unique_ptr<juce::Label> juceBox (juce::LookAndFeel_V4::createSliderTextBox (slider));
    auto box = std::make_unique<ValueBox>();

    box->getProperties() = juceBox->getProperties(); // where a component keeps its colours
    box->setJustificationType (juceBox->getJustificationType());
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard); // as JUCE's box has it
    return box.release();
}

} // namespace lumetra
