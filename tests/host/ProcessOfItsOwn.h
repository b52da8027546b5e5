#pragma once

// One test of this program run in a process of its own: the program started again with a GoogleTest filter
// that names the test. For tests whose case may crash or hang the host, or that change what the whole
// process shares (the C++ global locale). A disabled test ("DISABLED_" in its name) runs only this way.

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <iostream>

namespace lumetra::host
{

/** Runs the test (Suite.Name) in a new process of this program and fails the calling test unless it
    passes there within a minute. */
inline void runInAProcessOfItsOwn (const juce::String& test)
{
    SCOPED_TRACE (test);
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { program, "--gtest_also_run_disabled_tests", "--gtest_filter=" + test,
                                                  "--vst3=" + getModulePath() }));

    // Far beyond the time a case takes: only a hang gets here.
    const bool finished = child.waitForProcessToFinish (60000);

    if (! finished)
        child.kill();

    // Passed on whole, so that what fails a test here (JUCE's assertions and leaks) fails this one. A child
    // that ends on a signal may report exit code 0: only its own word that the test passed counts.
    const auto output = child.readAllProcessOutput();
    std::cout << output;

    EXPECT_TRUE (finished) << "no end after 60 s:\n" << output;
    EXPECT_TRUE (finished && child.getExitCode() == 0 && output.contains ("[  PASSED  ] 1 test."))
        << "exit code " << (finished ? (int) child.getExitCode() : -1) << ":\n" << output;
}

} // namespace lumetra::host
