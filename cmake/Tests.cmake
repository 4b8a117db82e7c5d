find_package(GTest REQUIRED)
include(GoogleTest)

# Options for the test code (the test programs, their support libraries, the probe and the
# precompiled headers they share), set for their folders after the global ones. The code under test
# keeps its own. The test files are almost half of each build, and what makes them slow to compile
# buys little there: in the sanitizer build, UBSan's checks and the line tables more than double
# their compile time (a batch of the params tests: 48 s with both, 20 s with AddressSanitizer alone)
# while the product and JUCE keep both; in Release, -O1 in place of -O3 (about a sixth less).
if(SOLVANOR_SANITIZE)
    set(SOLVANOR_TEST_CODE_OPTIONS -fno-sanitize=undefined -g0)
elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(SOLVANOR_TEST_CODE_OPTIONS -O1)
else()
    set(SOLVANOR_TEST_CODE_OPTIONS)
endif()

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
# all of them are used: see cmake/PrecompiledHeaders.cmake). SHARDS: see solvanor_register_gtests.
# NOT_IN_CTEST builds the program but registers none of its tests: a search that still finds faults
# not yet mended keeps compiling and is run by hand (its seed variables) until they are.
function(solvanor_add_test name)
    cmake_parse_arguments(ARG "DISPLAY;WINDOW_MANAGER;PRECOMPILED_HEADERS;NOT_IN_CTEST" "TIMEOUT;SHARDS" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(target solvanor_${name}_tests)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE solvanor_test_support ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
    solvanor_set_warnings(${target})
    solvanor_use_unity_build(${target})
    if(ARG_PRECOMPILED_HEADERS)
        solvanor_use_pch(${target} PROGRAMS)
    endif()
    set(labels)
    if(ARG_WINDOW_MANAGER)
        # On a display with a window manager (openbox) started for each test.
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
                     "${PROJECT_SOURCE_DIR}/scripts/on-test-display.sh;--window-manager")
        set(labels LABELS display RESOURCE_GROUPS xdisplay:1 COST ${ARG_TIMEOUT})
    elseif(ARG_DISPLAY)
        # The long runs (by their time limit) start first, and the other tests fill the other cores.
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/on-test-display.sh")
        set(labels LABELS display RESOURCE_GROUPS xdisplay:1 COST ${ARG_TIMEOUT})
    endif()
    if(ARG_NOT_IN_CTEST)
        return()
    endif()
    list(LENGTH ARG_SOURCES files)
    if(NOT ARG_SHARDS)
        math(EXPR ARG_SHARDS "(${files} + 1) / 2")
    endif()
    solvanor_register_gtests(${target} ${ARG_TIMEOUT} ${ARG_SHARDS} ${labels})
endfunction()

# solvanor_register_gtests(<target> <timeout> <shards> [test properties...])
# Registers a GoogleTest program's tests with CTest. By default each test is a CTest test of its
# own, run in a process of its own, with the given time limit. With SOLVANOR_TEST_SHARDS on (as
# scripts/test.sh builds), the program's tests are split into <shards> CTest tests instead, each
# running its part of them in one process (GoogleTest's sharding), with a time limit of three tests:
# every test still runs, but a process and JUCE are started about 90 times instead of 1,200, which
# took more than half of the sanitizer pass's test time. A failed shard names its failed tests in
# its output. Every test program passes run whole, so no test leans on a process of its own. A
# shard that runs no test fails (cmake/RunShard.cmake): give a program no more shards than the
# tests it has in each build.
option(SOLVANOR_TEST_SHARDS "Run each test program's tests in a few processes instead of one each" OFF)

function(solvanor_register_gtests target timeout shards)
    if(NOT SOLVANOR_TEST_SHARDS)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT ${timeout} ${ARGN})
        return()
    endif()
    string(REGEX REPLACE "^solvanor_(.*)_tests$" "\\1" name ${target})
    math(EXPR last "${shards} - 1")
    math(EXPR shardTimeout "3 * ${timeout}")
    # the shard runs through a script that checks it ran a test; a display test's script runs on its display
    get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
    if(NOT emulator)
        set(emulator)
    endif()
    foreach(index RANGE ${last})
        set(test ${name}.shard-${index}-of-${shards})
        add_test(NAME ${test} COMMAND ${emulator} ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}>
                                      -P ${PROJECT_SOURCE_DIR}/cmake/RunShard.cmake)
        set_tests_properties(${test} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
            TIMEOUT ${shardTimeout} ${ARGN})
    endforeach()
endfunction()
