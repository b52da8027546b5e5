#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumetra
{
/** Hands the keyboard to the plug-in's editor around a component, so that the arrow keys step through the
    places and Return or Space press nothing. */
void giveKeyboardToEditor (juce::Component& inside);
} // namespace lumetra
