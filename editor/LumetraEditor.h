#pragma once

#include "LumetraView.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LumetraProcessor;
struct LumetraEditorTestAccess;

/** The plug-in's window: the view at its 980 x 600 design size, scaled as a whole to the window's width,
    resizable at a fixed aspect ratio; the arrow keys step through the places. */
class LumetraEditor : public juce::AudioProcessorEditor
{
public:
    explicit LumetraEditor (LumetraProcessor& owner);
    ~LumetraEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    static constexpr int tooltipDelayMs = 600;

private:
    friend struct LumetraEditorTestAccess;

    LumetraProcessor& processor;
    lumetra::LumetraView view;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraEditor)
};
