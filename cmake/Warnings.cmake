# Warnings are errors in the project's own code, never in JUCE's.

if(MSVC)
    # The MSVC build is untested here, so its warnings are reported but do not stop it.
    set(LUMETRA_WARNING_FLAGS /W4)
else()
    set(LUMETRA_WARNING_FLAGS -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Werror)
endif()

# For targets that hold only our own sources (the engine, tests, benchmarks).
function(lumetra_warnings target)
    target_compile_options(${target} PRIVATE ${LUMETRA_WARNING_FLAGS})
endfunction()

# For our sources inside a JUCE target, whose JUCE module sources must keep their own warning level. Source
# file properties belong to a directory: these are set where the plug-in's target is made, the top level, so
# that they hold for the sources that a subdirectory adds to it.
function(lumetra_source_warnings)
    set_source_files_properties(${ARGN} DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTIES COMPILE_OPTIONS "${LUMETRA_WARNING_FLAGS}")
endfunction()

# JUCE's module folder as a system include directory: GCC then reports nothing from JUCE's headers.
function(lumetra_juce_headers_as_system target)
    get_target_property(moduleDir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    if(NOT moduleDir)
        set(moduleDir "${JUCE_MODULES_DIR}")
    endif()
    if(moduleDir)
        target_include_directories(${target} SYSTEM PRIVATE "${moduleDir}")
    endif()
endfunction()
