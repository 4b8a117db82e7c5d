# Runs the probe with --dump and checks that every line of a layout file appears in its listing, as a
# whole line (blank lines and lines starting with # are skipped).
#   cmake -DPROBE=<probe> -DLAYOUT=<file> "-DARGS=--scale,1.0" -P CheckLayout.cmake
# ARGS are the probe's further arguments, separated by commas.
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(COMMAND "${PROBE}" --dump ${ARGS}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the probe failed (${status})")
endif()

string(REPLACE "\r" "" listing "${listing}")
set(listing "\n${listing}\n")
file(STRINGS "${LAYOUT}" expected)
set(missing 0)
foreach(line IN LISTS expected)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    string(FIND "${listing}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(SEND_ERROR "not in the probe's listing: ${line}")
        math(EXPR missing "${missing} + 1")
    endif()
endforeach()
if(missing GREATER 0)
    message(FATAL_ERROR "${missing} expected lines missing from the listing of: ${PROBE} --dump ${ARGS}")
endif()
message(STATUS "every expected line is there")
