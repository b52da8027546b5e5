// The plug-in's editor in a native Windows window of the host, while the plug-in plays. (The portable
// editor window tests of tests/host run in the same program.)
//
// For a picture of it, scripts/windows-screenshot.sh sets LUMETRA_SCREENSHOT_HANDSHAKE to a folder: once
// the editor is on screen and painted, the test writes "editor-shown" there and keeps the window open,
// pumping messages, until "screenshot-taken" appears (30 s at most).
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using lumetra::host::pumpMessages;

class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : DocumentWindow ("Lumetra", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    void closeButtonPressed() override { setVisible (false); }
};

/** Plays a stretch of the reference scenario, so that the editor's meter has a level to show. */
void play (juce::AudioPluginInstance& plugin, int numBlocks)
{
    auto scenario = lumetra::scenario::referenceScenario (2);
    scenario.numBlocks = numBlocks;
    lumetra::scenario::ScenarioRun run (plugin, scenario);
    ASSERT_TRUE (run.isValid()) << run.getMissingParameter();
    run.prepare();

    while (! run.isFinished())
    {
        run.processNextBlock();
        pumpMessages (2);
    }
}

void waitForScreenshot()
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("LUMETRA_SCREENSHOT_HANDSHAKE", {});

    if (folder.isEmpty())
        return;

    const juce::File handshake (folder);
    ASSERT_TRUE (handshake.getChildFile ("editor-shown").replaceWithText ("shown"));

    const auto deadline = juce::Time::getMillisecondCounter() + 30000;

    while (! handshake.getChildFile ("screenshot-taken").exists() && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages (100);

    EXPECT_TRUE (handshake.getChildFile ("screenshot-taken").exists()) << "no screenshot was taken";
}
} // namespace

TEST (WindowsEditor, ShowsInANativeWindowWhilePlayingAndCloses)
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        pumpMessages (300);

        ASSERT_NE (window.getPeer(), nullptr) << "no native window";
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 980);
        EXPECT_EQ (editor->getHeight(), 600);
        EXPECT_EQ (plugin->getActiveEditor(), editor.get());

        // The plug-in plays while its editor is open; its timer follows the place, the knobs and the meter.
        play (*plugin, 60);
        pumpMessages (300);

        // JUCE paints changed areas on the display's vertical blank, which Wine 8 does not report (its
        // IDXGIOutput::WaitForVBlank is a stub): only the window system's own paint requests get through.
        // Hiding and showing the window asks for one, so the window shows what the editor now holds.
        window.setVisible (false);
        pumpMessages (100);
        window.setVisible (true);
        pumpMessages (300);
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 980);

        waitForScreenshot();

        window.clearContentComponent();
    }

    pumpMessages (200);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}
