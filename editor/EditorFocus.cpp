/*
 * Walks up from a component to its nearest enclosing plug-in editor and moves the keyboard focus
 * there.
 */
#include "EditorFocus.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumetra
{

void giveKeyboardToEditor (juce::Component& inside)
{
    // A component with no editor above it leaves the keyboard focus where it was.
    if (auto* editor = inside.findParentComponentOfClass<juce::AudioProcessorEditor>())
        editor->grabKeyboardFocus();
}

} // namespace lumetra
