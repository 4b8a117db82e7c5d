find_package(GTest REQUIRED)
include(GoogleTest)

# solvanor_add_test(<name> [DISPLAY] [PRECOMPILED_HEADERS] [TIMEOUT seconds] SOURCES ... LIBRARIES ...)
# A GoogleTest executable solvanor_<name>_tests with the shared test support, registered with CTest.
# DISPLAY marks every test of the executable with the CTest label "display": tests that need a real
# display (popup menus, AlertWindow, DocumentWindow, pointer warping) go in an executable of their own
# with it. Windows of parallel tests on one X server take each other's keyboard focus and share its
# pointer, so each of these runs on an X server that no other test uses meanwhile: one of those that
# scripts/test.sh starts, or one of its own (scripts/on-test-display.sh). Every test runs under
# `xvfb-run -a`; without a display, `ctest -LE display` runs the rest. TIMEOUT (default 300 s) is
# for long runs such as random input under the sanitizers.
# PRECOMPILED_HEADERS: the files use the precompiled JUCE and GoogleTest headers (only where nearly
# all of them are used: see cmake/PrecompiledHeaders.cmake).
function(solvanor_add_test name)
    cmake_parse_arguments(ARG "DISPLAY;PRECOMPILED_HEADERS" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(target solvanor_${name}_tests)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE solvanor_test_support ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
    solvanor_set_warnings(${target})
    if(ARG_PRECOMPILED_HEADERS)
        solvanor_use_pch(${target} PROGRAMS)
    endif()
    set(labels)
    if(ARG_DISPLAY)
        # The long runs (by their time limit) start first, and the other tests fill the other cores.
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/on-test-display.sh")
        set(labels LABELS display RESOURCE_GROUPS xdisplay:1 COST ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${labels})
endfunction()
