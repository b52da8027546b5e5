#pragma once

// A hosted plug-in's editor in a window of the host's, as a DAW shows it: opened, resized and closed in the
// order a host closes them (window, then editor), with the message loop run after each step so that the
// plug-in's window and its run loop keep up. Needs a display.

#include "PluginHost.h"

#include <memory>

namespace lumetra::host
{

constexpr int editorSettleMs = 300;

class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow (juce::AudioProcessorEditor& editor, juce::Point<int> topLeft)
        : DocumentWindow ("Lumetra", juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (false);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (topLeft);
        setVisible (true);
    }

    void closeButtonPressed() override { setVisible (false); }
};

/** An editor and the window around it. */
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft = { 40, 40 })
        : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
            window = std::make_unique<HostWindow> (*editor, topLeft);

        pumpMessages (editorSettleMs);
    }

    ~OpenEditor()
    {
        window.reset();
        editor.reset();
        pumpMessages (editorSettleMs);
    }

    void resize (int width, int height)
    {
        editor->setSize (width, height);
        pumpMessages (editorSettleMs);
    }

    double aspect() const { return static_cast<double> (editor->getWidth()) / editor->getHeight(); }

    /** The host window's inner size, which must follow the editor's. */
    juce::Rectangle<int> windowContentArea() const
    {
        return window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;

    JUCE_DECLARE_NON_COPYABLE (OpenEditor)
};

} // namespace lumetra::host
