// The plug-in's editor in a real host window: opened, resized, closed and opened again. Needs a display
// (on Linux, run it under xvfb-run).
#include "HostEditorWindow.h"
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using lumetra::host::OpenEditor;
using lumetra::host::pumpMessages;

constexpr double designAspect = 980.0 / 600.0;
} // namespace

TEST (EditorWindow, OpensResizesClosesAndOpensAgain)
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (48000.0, 512);

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1));
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        EXPECT_EQ (plugin->getActiveEditor(), open.editor.get());
        EXPECT_TRUE (open.window->isOnDesktop());

        // Each opening starts at the design size; the host window holds the editor.
        EXPECT_EQ (open.editor->getWidth(), 980);
        EXPECT_EQ (open.editor->getHeight(), 600);
        EXPECT_EQ (open.window->getContentComponent(), open.editor.get());
        EXPECT_EQ (open.windowContentArea().getWidth(), 980);
        EXPECT_EQ (open.windowContentArea().getHeight(), 600);

        // A size within the limits and at the aspect ratio is taken as it is.
        open.resize (1176, 720);
        EXPECT_EQ (open.editor->getWidth(), 1176);
        EXPECT_EQ (open.editor->getHeight(), 720);
        EXPECT_EQ (open.windowContentArea().getWidth(), 1176);
        EXPECT_EQ (open.windowContentArea().getHeight(), 720);

        // Too large, too small, or off the aspect ratio: the plug-in's constraints answer.
        struct Request
        {
            int width, height;
        };

        for (const auto r : { Request { 3000, 3000 }, Request { 100, 100 }, Request { 1300, 600 } })
        {
            open.resize (r.width, r.height);
            EXPECT_GE (open.editor->getWidth(), 588) << r.width << " x " << r.height;
            EXPECT_LE (open.editor->getWidth(), 1568) << r.width << " x " << r.height;
            EXPECT_GE (open.editor->getHeight(), 360) << r.width << " x " << r.height;
            EXPECT_LE (open.editor->getHeight(), 960) << r.width << " x " << r.height;
            EXPECT_NEAR (open.aspect(), designAspect, 0.01) << r.width << " x " << r.height;
            EXPECT_EQ (open.windowContentArea().getWidth(), open.editor->getWidth()) << r.width << " x " << r.height;
            EXPECT_EQ (open.windowContentArea().getHeight(), open.editor->getHeight()) << r.width << " x " << r.height;
        }

    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}

TEST (EditorWindow, PlaybackIsTheSameWithTheEditorOpen)
{
    // The editor's timer and painting run on the message loop between the blocks; the processor never
    // calls the editor, so the sound must not change.
    auto scenario = lumetra::scenario::referenceScenario (2);
    scenario.numBlocks = 60;

    juce::String error;
    auto withEditor = lumetra::host::createInstance (error);
    auto without = lumetra::host::createInstance (error);
    ASSERT_TRUE (withEditor != nullptr && without != nullptr) << error;

    std::vector<float> output;
    {
        OpenEditor open (*withEditor);
        ASSERT_NE (open.editor, nullptr);

        lumetra::scenario::ScenarioRun run (*withEditor, scenario);
        ASSERT_TRUE (run.isValid());
        run.prepare();

        while (! run.isFinished())
        {
            run.processNextBlock();
            pumpMessages (5);
        }

        output = run.getOutput();
    }
    withEditor->releaseResources();

    const auto expected = lumetra::scenario::renderScenario (*without, scenario);
    ASSERT_EQ (output.size(), expected.size());
    EXPECT_EQ (lumetra::scenario::compareSamples (output, expected, 0.0).firstIndex, -1);
}
