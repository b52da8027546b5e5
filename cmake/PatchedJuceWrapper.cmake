# JUCE's VST3 wrapper is compiled into Lumetra.vst3, so its faults are our users' faults. It is built with a
# patch of our own (cmake/juce-patches/juce-<version>-vst3-wrapper.patch, each hunk commented with what it
# mends) while the JUCE install stays untouched: at configure time the juce_audio_plugin_client module is
# copied into the build folder, the patch is applied to the copy (with `patch`, or with `git apply` where
# there is no `patch`), and the VST3 format target compiles the copy's sources. A JUCE that the patch does
# not fit stops the configure.
#
# Call lumetra_patch_juce_vst3_wrapper() after find_package(JUCE) and before juce_add_plugin, and
# lumetra_find_patched_juce_headers_first(<VST3 format target>) after it.

function(lumetra_patch_juce_vst3_wrapper)
    # JUCE 8 moved the wrapper's code into another file, so each major version has its patch.
    if(JUCE_VERSION VERSION_LESS 8)
        set(writtenFor 7.0.5)
    else()
        set(writtenFor 8.0.12)
    endif()

    # The patches lie beside this file, whichever project calls it.
    set(patchFile "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-patches/juce-${writtenFor}-vst3-wrapper.patch")
    string(CONCAT doesNotFit "The patch ${patchFile} to JUCE's VST3 wrapper was written for JUCE ${writtenFor} "
                             "and does not fit JUCE ${JUCE_VERSION}")

    # The patch is applied with `patch`, or where there is none with `git apply`: Windows has no `patch` on
    # PATH (Git for Windows keeps its own in its usr\bin folder, which its installer leaves off PATH), but a
    # machine that cloned the repository has git.
    find_program(LUMETRA_PATCH_PROGRAM patch)

    if(NOT LUMETRA_PATCH_PROGRAM)
        find_package(Git QUIET)

        if(NOT GIT_FOUND)
            string(CONCAT noTool
                "Neither 'patch' nor 'git' found: JUCE's VST3 wrapper is patched at configure time with one of "
                "them.\n"
                "On Debian: the packages patch (scripts/setup.sh installs it) or git.\n"
                "On Windows: git from Git for Windows (https://gitforwindows.org), whose installer puts git on "
                "PATH by default; or its patch.exe, in its usr\\bin folder. Name either with "
                "-DGIT_EXECUTABLE=<git.exe> or -DLUMETRA_PATCH_PROGRAM=<patch.exe>.")
            message(FATAL_ERROR "${noTool}")
        endif()
    endif()

    # The VST3 format target lists the module's per-format sources, all from the module's folder.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(formatSource ${sources})
    list(FILTER formatSource INCLUDE REGEX "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
    list(LENGTH formatSource found)

    if(NOT found EQUAL 1)
        message(FATAL_ERROR "${doesNotFit}: its target juce_audio_plugin_client_VST3 does not list the module's "
                            "VST3 source as expected (${sources})")
    endif()

    get_filename_component(moduleDir "${formatSource}" DIRECTORY)
    set(copyRoot "${CMAKE_BINARY_DIR}/juce-patched")
    set(copyDir "${copyRoot}/juce_audio_plugin_client")

    # The copy is made and patched anew only when the patch, the JUCE or the files it patches change, so
    # that an unchanged wrapper is not compiled again after every configure.
    file(STRINGS "${patchFile}" patchedFiles REGEX "^\\+\\+\\+ b/")
    list(TRANSFORM patchedFiles REPLACE "^\\+\\+\\+ b/([^\t]*).*$" "\\1")
    file(SHA256 "${patchFile}" stamp)
    string(APPEND stamp " ${JUCE_VERSION} ${moduleDir}")

    foreach(patched IN LISTS patchedFiles)
        if(NOT EXISTS "${moduleDir}/${patched}")
            message(FATAL_ERROR "${doesNotFit}: ${moduleDir}/${patched} does not exist")
        endif()

        file(SHA256 "${moduleDir}/${patched}" hash)
        string(APPEND stamp " ${hash}")
    endforeach()

    set(stampFile "${copyRoot}/patched.stamp")
    set(oldStamp "")

    if(EXISTS "${stampFile}" AND EXISTS "${copyDir}")
        file(READ "${stampFile}" oldStamp)
    endif()

    if(NOT oldStamp STREQUAL stamp)
        file(REMOVE_RECURSE "${copyRoot}")
        file(COPY "${moduleDir}" DESTINATION "${copyRoot}")

        # The patch is kept with Unix line ends; it is given the line ends of the file it patches (JUCE's
        # sources have Windows ones), and applied byte for byte.
        # (file(READ) as text drops carriage returns, so the file's first bytes are read as hex.)
        list(GET patchedFiles 0 firstPatched)
        file(READ "${moduleDir}/${firstPatched}" head LIMIT 4096 HEX)
        string(REGEX MATCHALL ".." headBytes "${head}")
        list(FIND headBytes "0a" firstLineEnd)
        file(READ "${patchFile}" patchText)

        if(firstLineEnd GREATER 0)
            math(EXPR beforeLineEnd "${firstLineEnd} - 1")
            list(GET headBytes ${beforeLineEnd} lastByteOfLine)

            if(lastByteOfLine STREQUAL "0d")
                string(REPLACE "\n" "\r\n" patchText "${patchText}")
            endif()
        endif()

        file(WRITE "${copyRoot}/wrapper.patch" "${patchText}")

        if(LUMETRA_PATCH_PROGRAM)
            set(applyPatch "${LUMETRA_PATCH_PROGRAM}" --binary --forward --batch -p1 -d "${copyDir}"
                           -i "${copyRoot}/wrapper.patch")
            set(dryRun --dry-run)
            set(quiet --silent)
            set(patchedBy "${LUMETRA_PATCH_PROGRAM}")
        else()
            # The copy lies in the build folder, often inside a clone of this repository, and git must not
            # take it for part of that work tree: it would read the files through the repository's attributes,
            # and would skip, without a word, the files of a patch in git's own format that lie outside the
            # folder it runs in. The ceiling stops git's search for a repository at the copy (and GIT_DIR, which
            # would name one, is unset). No CRLF conversion (core.autocrlf is true in Git for Windows' own
            # settings) or whitespace fix may touch the lines.
            set(applyPatch "${CMAKE_COMMAND}" -E env --unset=GIT_DIR --unset=GIT_WORK_TREE
                           "GIT_CEILING_DIRECTORIES=${copyRoot}" "${GIT_EXECUTABLE}" -c core.autocrlf=false
                           apply --whitespace=nowarn -p1 "${copyRoot}/wrapper.patch")
            set(dryRun --check)
            set(quiet "")
            set(patchedBy "git apply (${GIT_EXECUTABLE})")
        endif()

        execute_process(COMMAND ${applyPatch} ${dryRun} WORKING_DIRECTORY "${copyDir}"
                        RESULT_VARIABLE fits OUTPUT_VARIABLE output ERROR_VARIABLE output)

        if(NOT fits EQUAL 0)
            file(REMOVE_RECURSE "${copyRoot}")
            message(FATAL_ERROR "${doesNotFit} at ${moduleDir}:\n${output}")
        endif()

        execute_process(COMMAND ${applyPatch} ${quiet} WORKING_DIRECTORY "${copyDir}"
                        RESULT_VARIABLE applied OUTPUT_VARIABLE output ERROR_VARIABLE output)

        if(NOT applied EQUAL 0)
            file(REMOVE_RECURSE "${copyRoot}")
            message(FATAL_ERROR "Applying ${patchFile} failed:\n${output}")
        endif()

        file(WRITE "${stampFile}" "${stamp}")
        message(STATUS "JUCE ${JUCE_VERSION}: the VST3 wrapper is compiled from ${copyDir}, patched with "
                       "${patchFile} by ${patchedBy}")
    endif()

    # The format target compiles the copy's sources instead of the install's.
    set(patchedSources "")
    string(LENGTH "${moduleDir}" prefixLength)

    foreach(source IN LISTS sources)
        string(FIND "${source}" "${moduleDir}/" at)

        if(NOT at EQUAL 0)
            message(FATAL_ERROR "${doesNotFit}: juce_audio_plugin_client_VST3 lists ${source}, outside ${moduleDir}")
        endif()

        string(SUBSTRING "${source}" ${prefixLength} -1 relative)
        list(APPEND patchedSources "${copyDir}${relative}")
    endforeach()

    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${patchedSources})
    set_property(GLOBAL PROPERTY LUMETRA_PATCHED_JUCE_MODULES "${copyRoot}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patchFile}")
endfunction()

# The wrapper includes the module's headers both by relative paths, which find the copy's, and by
# <juce_audio_plugin_client/...>, which must find the copy's too, ahead of the JUCE install's: one header
# from two folders would be compiled twice (GCC takes a copy with the same time and contents for the same
# file; clang does not).
function(lumetra_find_patched_juce_headers_first target)
    get_property(copyRoot GLOBAL PROPERTY LUMETRA_PATCHED_JUCE_MODULES)
    target_include_directories(${target} BEFORE PRIVATE "${copyRoot}")
endfunction()
