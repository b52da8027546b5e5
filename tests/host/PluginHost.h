#pragma once

// Loads the built Lumetra VST3 module the way a host does, through JUCE's VST3 hosting. Nothing here
// depends on the operating system: the module's path is a run-time setting.
//
// Module path, first found wins: the --vst3=<path> argument, the LUMETRA_VST3 environment variable,
// the path the build gives (LUMETRA_VST3_DEFAULT_PATH). On Linux and macOS it is the Lumetra.vst3 bundle
// folder; JUCE 7's Windows host wants the inner file Lumetra.vst3/Contents/x86_64-win/Lumetra.vst3,
// which a bundle folder given on Windows is turned into. A relative path is taken from the working folder.
//
// Reference folder (written by lumetra_reference_render): --reference-dir=<folder>, the
// LUMETRA_REFERENCE_DIR environment variable, or the build's LUMETRA_REFERENCE_DEFAULT_DIR.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace lumetra::host
{

/** Takes --vst3= and --reference-dir= out of the command line (after GoogleTest has taken its own). */
void parseCommandLine (int& argc, char** argv);

juce::String getModulePath();
juce::File getReferenceFolder();

/** The descriptions of every plug-in class in the module (an error text when there are none). */
juce::OwnedArray<juce::PluginDescription> describeModule (juce::String& error);

/** A new instance of the module's plug-in, or nullptr with an error text. Call on the message thread. */
std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error);

struct ChannelCounts
{
    int inputs = 0;
    int outputs = 0;
};

/** The input and output channels that a host learns for a described plug-in. JUCE 7's host loads the module
    to describe it and takes them from the plug-in; JUCE 8's host describes a bundle that carries
    Contents/Resources/moduleinfo.json from that file alone, which lists no channels (the description says
    0 and 0), and learns them once it creates an instance: then they come from a new instance's buses. Call
    on the message thread. */
ChannelCounts describedChannelCounts (const juce::PluginDescription& description, juce::String& error);

/** Stereo or mono in and out, main buses only. */
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

/** True when this thread's stack is no larger than 1 MB, the default of a Windows program's main thread, where
    hosts restore projects. On Linux CTest sets it with ulimit -s 1024 for the tests that need it; the Windows
    host program is linked with it. */
bool stackIsAtMostOneMegabyte();

/** Runs the message loop for a while, so that timers, the plug-in's run-loop and window events get through. */
void pumpMessages (int milliseconds);

} // namespace lumetra::host
