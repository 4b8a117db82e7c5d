# cmake -DPROGRAM=<GoogleTest program> -P RunShard.cmake
# Runs one shard of a test program (GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX come from the test's environment) and
# fails when the program fails, or when the shard ran no test: a shard that runs nothing passes and proves nothing
# (GoogleTest 1.12 has no flag for it). The program's output is shown as it comes.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ECHO_OUTPUT_VARIABLE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the shard failed (${status})")
endif()
string(REGEX MATCH "\\[==========\\] ([0-9]+) tests? from [0-9]+ test suites? ran" ran "${out}")
if(NOT ran OR CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "the shard ran no test: the program has fewer tests than shards in this build")
endif()
