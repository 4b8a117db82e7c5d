# Parsing the JUCE module headers takes most of each of our files' compile time: they are parsed
# once per build instead, into two precompiled headers. GCC uses one only with the same -fPIC or
# -fPIE setting and the same macros as where it was made, so the libraries share one and the
# programs (tests, probe) another, which also holds GoogleTest. A file whose own flags or macros
# differ from its target's (a source COMPILE_OPTIONS, a macro set before the JUCE includes) opts out
# with SKIP_PRECOMPILE_HEADERS.
option(SOLVANOR_PRECOMPILED_HEADERS "Precompile the JUCE and GoogleTest headers" ON)

set(SOLVANOR_JUCE_PCH_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)

# _solvanor_add_pch(<name> <header>...): an object library that holds only precompiled headers.
function(_solvanor_add_pch name)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Holds only the precompiled headers.\n")
    add_library(${name} OBJECT "${source}")
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# For the static libraries: position-independent code, as they are.
if(SOLVANOR_PRECOMPILED_HEADERS)
    _solvanor_add_pch(solvanor_pch ${SOLVANOR_JUCE_PCH_HEADERS})
    target_link_libraries(solvanor_pch PRIVATE solvanor_juce)
endif()

# The programs' precompiled headers: position-independent executables (-fPIE, not the libraries'
# -fPIC), with GoogleTest and GoogleMock. Made where the tests are declared, once GoogleTest is found.
function(solvanor_add_test_pch)
    if(SOLVANOR_PRECOMPILED_HEADERS)
        _solvanor_add_pch(solvanor_test_pch ${SOLVANOR_JUCE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
        set_target_properties(solvanor_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(solvanor_test_pch PRIVATE -fPIE)
        target_link_libraries(solvanor_test_pch PRIVATE solvanor_juce GTest::gtest GTest::gmock)
    endif()
endfunction()

# solvanor_use_pch(<target>... [PROGRAMS]): the targets' sources (C++ only) use the libraries'
# precompiled headers, or with PROGRAMS the programs'.
function(solvanor_use_pch)
    cmake_parse_arguments(ARG "PROGRAMS" "" "" ${ARGN})
    set(from solvanor_pch)
    if(ARG_PROGRAMS)
        set(from solvanor_test_pch)
    endif()
    if(SOLVANOR_PRECOMPILED_HEADERS)
        foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
            target_precompile_headers(${target} REUSE_FROM ${from})
        endforeach()
    endif()
endfunction()
