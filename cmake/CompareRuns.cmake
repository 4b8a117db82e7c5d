# cmake -DPROGRAM=<random-input program> -DSEED=<n> -DACTIONS=<n> -P CompareRuns.cmake
# A seed replays its run: runs the program twice on one seed (a short run of ACTIONS actions) and fails unless
# both runs pass and print the same summary line, which ends with a hash of every action and what it left.
foreach(run 1 2)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOLVANOR_RANDOM_SEED=${SEED} SOLVANOR_RANDOM_ACTIONS=${ACTIONS} ${PROGRAM}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run} of seed ${SEED} failed (${status}):\n${out}\n${err}")
    endif()
    string(REGEX MATCH "seed ${SEED}: [^\n]*" line "${out}")
    if(NOT line)
        message(FATAL_ERROR "run ${run} of seed ${SEED} printed no summary line:\n${out}")
    endif()
    message(STATUS "run ${run}: ${line}")
    set(line${run} "${line}")
endforeach()

if(NOT line1 STREQUAL line2)
    message(FATAL_ERROR "two runs of seed ${SEED} differ:\n  ${line1}\n  ${line2}")
endif()
