// GoogleTest entry point of the host tests. The host is a JUCE application, as a JUCE-based DAW is, and
// runs the tests from its message loop. That matters: JUCE sets up its window system for a standalone
// application only. On Linux it then installs an X error handler that ignores errors; without it Xlib's
// default handler ends the process on the first harmless error (a window-manager property that Xvfb
// without a window manager lacks, for example). On Windows it decides the process's DPI awareness.
//
// Takes --vst3=<module> and --reference-dir=<folder> besides GoogleTest's own options.
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
class HostTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Lumetra Host Tests"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; } // CTest runs many at once

    void initialise (const juce::String&) override
    {
        juce::MessageManager::callAsync ([this]
        {
            setApplicationReturnValue (RUN_ALL_TESTS());
            quit();
        });
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
};

juce::JUCEApplicationBase* createApplication()
{
    return new HostTestApplication();
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    lumetra::host::parseCommandLine (argc, argv);

    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main();
}
