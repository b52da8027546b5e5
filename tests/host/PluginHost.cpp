/*
 * Finds the built VST3 module and the reference folder, and loads the module through JUCE's VST3
 * hosting. Each setting is taken from the command line first, then from an environment variable,
 * then from a build define. parseCommandLine stores the command-line values in function-local
 * statics, so it must run before getModulePath or getReferenceFolder for those arguments to count.
 * createInstance describes the module again on each call and builds its first plug-in class at 48
 * kHz with 512-sample blocks. Small helpers build main-bus layouts, check the stack limit and run
 * the message loop.
 */
#include "PluginHost.h"

#if JUCE_LINUX
 #include <sys/resource.h>
#endif

#ifndef LUMETRA_VST3_DEFAULT_PATH
 // With no build define the default is empty, so an unset module path ends in describeModule's "no
 // VST3 module" error.
 #define LUMETRA_VST3_DEFAULT_PATH ""
#endif

#ifndef LUMETRA_REFERENCE_DEFAULT_DIR
 #define LUMETRA_REFERENCE_DEFAULT_DIR ""
#endif

namespace lumetra::host
{

namespace
{
    // Set only by parseCommandLine and read by the getters below; they stay empty when the
    // argument was not given.
    juce::String& modulePathArgument()
    {
        static juce::String path;
        return path;
    }

    juce::String& referenceFolderArgument()
    {
        static juce::String path;
        return path;
    }

    // An environment variable that is set but empty counts as unset, so the fallback is used.
    juce::String firstOf (const juce::String& argument, const char* environmentVariable, const char* fallback)
    {
        if (argument.isNotEmpty())
            return argument;

        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (environmentVariable, {});
        return fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (fallback);
    }
} // namespace

// Kept arguments are packed in place behind argv[0]. For example, [prog, --vst3=a, --gtest_x]
// becomes [prog, --gtest_x] with argc 2. The value is everything after the first '='.
void parseCommandLine (int& argc, char** argv)
{
    int kept = 1;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument.startsWith ("--vst3="))
            modulePathArgument() = argument.fromFirstOccurrenceOf ("=", false, false);
        else if (argument.startsWith ("--reference-dir="))
            referenceFolderArgument() = argument.fromFirstOccurrenceOf ("=", false, false);
        else
            argv[kept++] = argv[i];
    }

    argc = kept;
}

juce::String getModulePath()
{
    const auto given = firstOf (modulePathArgument(), "LUMETRA_VST3", LUMETRA_VST3_DEFAULT_PATH);

    // An empty setting is returned as is rather than resolved against the working folder.
    if (given.isEmpty())
        return {};

    // JUCE's File wants absolute paths; a relative one is taken from the working folder.
    const auto module = juce::File::getCurrentWorkingDirectory().getChildFile (given);

   #if JUCE_WINDOWS
    // JUCE 7's Windows host loads the module file inside the bundle, not the bundle folder.
    const auto inner = module.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (module.getFileName());

    // Only a bundle folder that holds the inner file is swapped for it; a path to a file, or a
    // bundle without that file, passes through unchanged.
    if (module.isDirectory() && inner.existsAsFile())
        return inner.getFullPathName();
   #endif

    return module.getFullPathName();
}

juce::File getReferenceFolder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (
        firstOf (referenceFolderArgument(), "LUMETRA_REFERENCE_DIR", LUMETRA_REFERENCE_DEFAULT_DIR));
}

juce::OwnedArray<juce::PluginDescription> describeModule (juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::VST3PluginFormat format;
    const auto path = getModulePath();

    if (! format.fileMightContainThisPluginType (path))
        error = "no VST3 module at \"" + path + "\"";
    else
        format.findAllTypesForFile (descriptions, path);

    // The check on error keeps the more specific "no VST3 module" text when the file test has
    // already failed.
    if (descriptions.isEmpty() && error.isEmpty())
        error = "the module at \"" + path + "\" lists no plug-in";

    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error)
{
    // JUCE keeps the module loaded in its module cache, so describing it again costs little.
    const auto descriptions = describeModule (error);

    if (descriptions.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    // Only the first class the module lists is built; 48000 and 512 match the rate and block size
    // the tests prepare with.
    return format.createInstanceFromDescription (*descriptions.getFirst(), 48000.0, 512, error);
}

ChannelCounts describedChannelCounts (const juce::PluginDescription& description, juce::String& error)
{
   #if JUCE_MAJOR_VERSION >= 8
    const auto contents = juce::File (description.fileOrIdentifier).getChildFile ("Contents");
    const auto describedFromModuleInfo = contents.getChildFile ("Resources/moduleinfo.json").existsAsFile()
                                      || contents.getChildFile ("moduleinfo.json").existsAsFile();

    // The temporary instance is destroyed on return; only its bus channel counts are kept.
    if (describedFromModuleInfo && description.numInputChannels == 0 && description.numOutputChannels == 0)
    {
        juce::VST3PluginFormat format;
        const auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);

        // The error comes from the failed creation, and the counts are 0 and 0.
        if (instance == nullptr)
            return {};

        return { instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels() };
    }
   #endif

    juce::ignoreUnused (error);
    return { description.numInputChannels, description.numOutputChannels };
}

juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

bool stackIsAtMostOneMegabyte()
{
   #if JUCE_LINUX
    rlimit limit {};
    // Compares the soft limit. An unlimited stack (RLIM_INFINITY, the largest value) or a failed
    // getrlimit gives false.
    return getrlimit (RLIMIT_STACK, &limit) == 0 && limit.rlim_cur <= static_cast<rlim_t> (1024 * 1024);
   #else
    return true; // the link setting decides
   #endif
}

void pumpMessages (int milliseconds)
{
    // Blocks the calling thread for the whole time while it dispatches messages.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

} // namespace lumetra::host
