# Windows specifics of the plug-in, included by the root build after the plug-in's targets: the module's
# version resource on every Windows build; for the MinGW-w64 cross-build from Linux also the image
# libraries that Debian's JUCE expects from the system and, on request, the Windows host tests.
if(NOT WIN32 OR NOT TARGET Lumetra_VST3)
    return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/WindowsVersionResource.cmake")
lumetra_add_version_resource(Lumetra Lumetra_VST3)

if(MINGW)
    include("${CMAKE_CURRENT_LIST_DIR}/WindowsMinGW.cmake")
    target_link_libraries(Lumetra PRIVATE lumetra_mingw_image_libraries)

    option(LUMETRA_WINDOWS_TESTS "Build the Windows host tests (run under Wine)" OFF)
    if(LUMETRA_WINDOWS_TESTS)
        enable_testing()
        add_subdirectory("${CMAKE_CURRENT_LIST_DIR}/../tests/windows" "${CMAKE_BINARY_DIR}/tests-windows")
    endif()
endif()
