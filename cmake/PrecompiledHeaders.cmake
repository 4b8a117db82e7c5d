# The JUCE headers precompiled, for the targets that pay for it: once for the libraries, once with
# GoogleTest and GoogleMock for the test programs.
#
# Loading the 330 MB precompiled header is not free: GCC maps it copy-on-write and writes to most of
# its pages, which costs about 6 s of user and 6 s of system time per file on our virtual machines,
# against about 17 s of user and 2.5 s of system time to parse all of those headers. It pays only
# where a file uses nearly all of them. Measured per target in a cold Release build (user + system
# CPU seconds of its files, with it / without it): editor library 196 / 265, chart library 132 /
# 162, the probe 105 / 147, the editor's tests 171 / 246, its window tests 98 / 137, its menu and
# display tests 12 / 17 and 15 / 18, its random input test 18 / 18; making the two headers costs
# 23 s and 26 s once. It costs in the graph (144 / 112) and processor (61 / 56) libraries, in the
# editor's power button test (6 / 6) and, by earlier measurements, in the params (+0.8 s a file),
# lookandfeel (+1.3), analyser (+1.7) and hardware (+2.2) libraries and the other tests (+0.6 to
# +8.4). In the sanitizer build (Debug, ASan and UBSan, line tables) it pays nowhere: ValueTexts.cpp
# +9.6 s, ParamRangesTest.cpp +5.2, MainMenu.cpp +3.5, MasterGainTest.cpp +1.6, ChartPanelTest.cpp
# +0.4, UndoHistoryTest.cpp -1.1; that build makes none. A target asks for it with
# PRECOMPILED_HEADERS in solvanor_add_subsystem or solvanor_add_test. A file whose own flags or
# macros differ from its target's (a source COMPILE_OPTIONS, a macro set before the JUCE includes)
# opts out with SKIP_PRECOMPILE_HEADERS.
option(SOLVANOR_PRECOMPILED_HEADERS "Precompile the JUCE headers for the targets that ask for them" ON)

set(SOLVANOR_JUCE_PCH_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)

# _solvanor_pch_target(<name> <PIC|PIE> <header>...): an object library that holds only the
# precompiled headers, made on first use. GCC uses one only with the same -fPIC or -fPIE setting and
# the same macros as where it was made: the libraries get theirs, the test programs (with
# GoogleTest) theirs.
function(_solvanor_pch_target name pic)
    if(TARGET ${name})
        return()
    endif()
    set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Holds only the precompiled headers.\n")
    add_library(${name} OBJECT "${source}")
    target_precompile_headers(${name} PRIVATE ${ARGN})
    target_link_libraries(${name} PRIVATE solvanor_juce)
    if(pic STREQUAL "PIE")
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${name} PRIVATE -fPIE)
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    endif()
    if(SOLVANOR_CCACHE_PCH_LAUNCHER)
        set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${SOLVANOR_CCACHE_PCH_LAUNCHER}")
    endif()
endfunction()

# solvanor_use_pch(<target>... [PROGRAMS]): the targets' sources (C++ only) use the libraries'
# precompiled headers, or with PROGRAMS the test programs'.
function(solvanor_use_pch)
    cmake_parse_arguments(ARG "PROGRAMS" "" "" ${ARGN})
    if(NOT SOLVANOR_PRECOMPILED_HEADERS OR SOLVANOR_SANITIZE)
        return()
    endif()
    if(ARG_PROGRAMS)
        set(from solvanor_test_pch)
        _solvanor_pch_target(${from} PIE ${SOLVANOR_JUCE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    else()
        set(from solvanor_pch)
        _solvanor_pch_target(${from} PIC ${SOLVANOR_JUCE_PCH_HEADERS})
    endif()
    foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
        target_precompile_headers(${target} REUSE_FROM ${from})
        if(SOLVANOR_CCACHE_PCH_LAUNCHER)
            set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${SOLVANOR_CCACHE_PCH_LAUNCHER}")
        endif()
    endforeach()
endfunction()
