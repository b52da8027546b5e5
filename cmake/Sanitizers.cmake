# Sanitizer and fuzzing builds. Both instrument every target of the tree, JUCE's code included, so that a
# fault found through JUCE (a state block parsed, a buffer handed over) is seen where it happens.
#
#   -DLUMETRA_SANITIZERS="address;undefined"   AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
#   -DLUMETRA_SANITIZERS=thread                ThreadSanitizer (cannot be combined with address)
#   -DLUMETRA_FUZZING=ON                       also -fsanitize=fuzzer-no-link everywhere, and the libFuzzer
#                                              targets of tests/fuzz; needs clang and an address build
#
# Every report is fatal (-fno-sanitize-recover=all): a test that reaches undefined behaviour fails.

set(LUMETRA_SANITIZERS "" CACHE STRING "Sanitizers for every target: a list such as address;undefined, or thread")
option(LUMETRA_FUZZING "Instrument every target for libFuzzer and build the fuzz targets (clang only)" OFF)

if(LUMETRA_SANITIZERS)
    if("thread" IN_LIST LUMETRA_SANITIZERS AND "address" IN_LIST LUMETRA_SANITIZERS)
        message(FATAL_ERROR "LUMETRA_SANITIZERS: thread and address cannot be combined")
    endif()

    list(JOIN LUMETRA_SANITIZERS "," lumetraSanitizerList)
    # Frame pointers and line tables give readable stacks at little cost in build time.
    add_compile_options(-fsanitize=${lumetraSanitizerList} -fno-sanitize-recover=all -fno-omit-frame-pointer
                        $<IF:$<CXX_COMPILER_ID:Clang>,-gline-tables-only,-g1>)
    add_link_options(-fsanitize=${lumetraSanitizerList})

    # The few harmless reports from JUCE's own code, each excluded for one check in one file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND "undefined" IN_LIST LUMETRA_SANITIZERS)
        add_compile_options("-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer-ignorelist.txt")
    endif()

    # The plug-in module is linked with --no-undefined, but a shared object never carries the sanitizer
    # runtime: its hooks come from the instrumented program that loads it (the host tests). Once the
    # module's target exists, let them stay open.
    function(lumetra_sanitized_module_links)
        if(TARGET Lumetra_VST3)
            target_link_options(Lumetra_VST3 PRIVATE "-Wl,-z,undefs")
        endif()
    endfunction()
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL lumetra_sanitized_module_links)
endif()

if(LUMETRA_FUZZING)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "LUMETRA_FUZZING needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    if(NOT "address" IN_LIST LUMETRA_SANITIZERS)
        message(FATAL_ERROR "LUMETRA_FUZZING is meant for the address build: add address to LUMETRA_SANITIZERS")
    endif()

    # Coverage instrumentation only: the sanitizer runtimes give its hooks harmless defaults, so the normal
    # test programs link and run as before, and only the fuzz targets link libFuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
