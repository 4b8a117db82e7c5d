# The JUCE, GoogleTest and GoogleMock headers precompiled once, for the test programs that pay for it.
#
# Loading the 330 MB precompiled header is not free: GCC maps it copy-on-write and writes to most of
# its pages, which costs about 6 s of user and 6 s of system time per file on our virtual machines,
# against about 17 s of user and 2.5 s of system time to parse all of those headers. It pays only
# where a file uses nearly all of them (the editor's tests: about 4-5 s less per file). In the
# libraries, the other tests and the probe, a file parses less than it would load and the header
# costs 1-8 s more per file. The header is made for position-independent
# executables (-fPIE) with GoogleTest's macros, as the test programs are built. A file whose own
# flags or macros differ from its target's (a source COMPILE_OPTIONS, a macro set before the JUCE
# includes) opts out with SKIP_PRECOMPILE_HEADERS.
option(SOLVANOR_PRECOMPILED_HEADERS "Precompile the JUCE and GoogleTest headers for the editor's tests" ON)

set(SOLVANOR_JUCE_PCH_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)

# solvanor_use_pch(<target>...): the test programs' sources (C++ only) use the precompiled headers,
# made on first use (an object library that holds only them).
function(solvanor_use_pch)
    if(NOT SOLVANOR_PRECOMPILED_HEADERS)
        return()
    endif()
    if(NOT TARGET solvanor_test_pch)
        set(source "${PROJECT_BINARY_DIR}/solvanor_test_pch.cpp")
        file(CONFIGURE OUTPUT "${source}" CONTENT "// Holds only the precompiled headers.\n")
        add_library(solvanor_test_pch OBJECT "${source}")
        target_precompile_headers(solvanor_test_pch PRIVATE
            ${SOLVANOR_JUCE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
        set_target_properties(solvanor_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(solvanor_test_pch PRIVATE -fPIE)
        target_link_libraries(solvanor_test_pch PRIVATE solvanor_juce GTest::gtest GTest::gmock)
        if(SOLVANOR_CCACHE_PCH_LAUNCHER)
            set_target_properties(solvanor_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${SOLVANOR_CCACHE_PCH_LAUNCHER}")
        endif()
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM solvanor_test_pch)
        if(SOLVANOR_CCACHE_PCH_LAUNCHER)
            set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${SOLVANOR_CCACHE_PCH_LAUNCHER}")
        endif()
    endforeach()
endfunction()
