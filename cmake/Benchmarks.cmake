find_package(benchmark REQUIRED)

# solvanor_add_benchmark(<name> SOURCES ... LIBRARIES ...)
# A Google Benchmark executable solvanor_<name>_bench. With tests on, a short run of it is also a
# CTest test, so a benchmark that stops building or crashes turns the suite red.
function(solvanor_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    set(target solvanor_${name}_bench)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark benchmark::benchmark_main)
    solvanor_set_warnings(${target})
    if(SOLVANOR_TESTS)
        add_test(NAME bench.${name} COMMAND ${target} --benchmark_min_time=0.01)
        set_tests_properties(bench.${name} PROPERTIES LABELS benchmark TIMEOUT 600)
    endif()
endfunction()
