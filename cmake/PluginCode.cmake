# A program of our own (test, tool, benchmark) that reuses the plug-in's compiled shared code, JUCE included,
# instead of compiling JUCE again: it takes the plug-in's include directories and definitions, links its
# library and the engine (with the engine's floating-point options), and reads JUCE's headers as system ones.
function(lumetra_use_plugin_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Lumetra,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Lumetra,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Lumetra lumetra_engine)
    lumetra_juce_headers_as_system(${target})

    # With JUCE 8, GCC 12 at -O3 follows HeapBlock::malloc (free, then an allocation that throws on failure)
    # from a juce::AudioBuffer constructor inlined into our code and reports a use after free inside JUCE's
    # own header, which the system-header status does not silence. JUCE's code, not ours: a warning there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND JUCE_VERSION_MAJOR GREATER_EQUAL 8)
        target_compile_options(${target} PRIVATE -Wno-error=use-after-free)
    endif()
endfunction()
