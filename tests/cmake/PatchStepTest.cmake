# The patch step of cmake/PatchedJuceWrapper.cmake under each tool that it may patch with: `patch`, and
# `git apply` where PATH has git alone (a Windows machine with Git for Windows has no `patch` on PATH), each
# on JUCE's module and on a JUCE that the patch does not fit; and a machine with neither. Each case
# configures patch-step/ with the programs of one folder, in a git work tree, as a build folder in a clone is.
#
# cmake -DSTEP_PROJECT=<patch-step folder> -DWORK=<scratch folder> -DJUCE_DIR=<JUCE's package>
#       -P PatchStepTest.cmake

find_program(gitProgram git REQUIRED)
find_program(patchProgram patch REQUIRED)

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${gitProgram}" init -q "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
# A copy that git took for part of this work tree would be read as UTF-16, and the patch would not fit it.
file(WRITE "${WORK}/.gitattributes" "* working-tree-encoding=UTF-16LE\n")

get_filename_component(patchFolder "${patchProgram}" DIRECTORY)
file(MAKE_DIRECTORY "${WORK}/git-only" "${WORK}/nothing")
file(CREATE_LINK "${gitProgram}" "${WORK}/git-only/git" SYMBOLIC)

set(failures "")

# Configures patch-step/ in ${WORK}/<name> with the programs of the folder <path>; sets `result` and `output`.
function(configure_step name path)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${STEP_PROJECT}" -B "${WORK}/${name}"
                "-DJUCE_DIR=${JUCE_DIR}" "-DTOOL_PATH=${path}" ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(result "${result}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Each file of a folder with its SHA-256, in order.
function(folder_hashes out folder)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
    list(SORT files)
    set(hashes "")
    foreach(file IN LISTS files)
        file(SHA256 "${folder}/${file}" hash)
        list(APPEND hashes "${file} ${hash}")
    endforeach()
    set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

# name|PATH|ALTER_JUCE|patched or stops|what the configure says (its words joined by single spaces)
set(cases
    "patch|${patchFolder}|OFF|patched|patched with [^ ]+ by [^ ]*/patch "
    "git|${WORK}/git-only|OFF|patched|patched with [^ ]+ by git apply "
    "patch-altered|${patchFolder}|ON|stops|was written for JUCE [0-9.]+ and does not fit JUCE"
    "git-altered|${WORK}/git-only|ON|stops|was written for JUCE [0-9.]+ and does not fit JUCE"
    "neither|${WORK}/nothing|OFF|stops|Neither 'patch' nor 'git' found.* On Debian: .* On Windows: ")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 path)
    list(GET case 2 alter)
    list(GET case 3 outcome)
    list(GET case 4 expected)
    configure_step(${name} "${path}" -DALTER_JUCE=${alter})

    # (CMake wraps the lines of its error messages.)
    string(REGEX REPLACE "[ \n]+" " " said "${output}")
    set(copy "${WORK}/${name}/juce-patched/juce_audio_plugin_client")

    if(NOT said MATCHES "${expected}")
        string(APPEND failures "${name}: the configure did not say \"${expected}\":\n${output}\n")
    elseif(outcome STREQUAL "patched" AND NOT result EQUAL 0)
        string(APPEND failures "${name}: the configure failed:\n${output}\n")
    elseif(outcome STREQUAL "stops" AND (result EQUAL 0 OR EXISTS "${copy}"))
        string(APPEND failures "${name}: the configure went on, or left a copy of the module\n")
    endif()
endforeach()

# The copy that git patched equals, byte for byte, the one that `patch` patched, which differs from JUCE's.
if(EXISTS "${WORK}/patch/juce-module.txt")
    file(READ "${WORK}/patch/juce-module.txt" moduleDir)
    folder_hashes(juce "${moduleDir}")
    folder_hashes(byPatch "${WORK}/patch/juce-patched/juce_audio_plugin_client")
    folder_hashes(byGit "${WORK}/git/juce-patched/juce_audio_plugin_client")

    if(byPatch STREQUAL juce)
        string(APPEND failures "patch: the copy of ${moduleDir} is not patched\n")
    endif()

    if(NOT byGit STREQUAL byPatch)
        string(APPEND failures "git: the copy differs from the one that patch made\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
