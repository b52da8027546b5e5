# A program of our own (test, tool, benchmark) that reuses the plug-in's compiled shared code, JUCE included,
# instead of compiling JUCE again: it takes the plug-in's include directories and definitions, links its
# library and the engine (with the engine's floating-point options), and reads JUCE's headers as system ones.
function(lumetra_use_plugin_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Lumetra,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Lumetra,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Lumetra lumetra_engine)
    lumetra_juce_headers_as_system(${target})
endfunction()
