# Fails when a function named in the web build's catch list is not defined in the objects the
# programs are linked from: renamed, its arguments changed, or inlined away, it would no longer
# catch, and its calm outcome would abort the page instead.
#   cmake -DNM=<llvm-nm> -DNAMES=<a,b,...> -DOBJECTS=<file|file|...> -P check_catching.cmake
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" NAMES "${NAMES}")
string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
execute_process(COMMAND ${NM} --defined-only --format=just-symbols ${OBJECTS}
                OUTPUT_VARIABLE SYMBOLS RESULT_VARIABLE STATUS ERROR_VARIABLE ERRORS)
if(NOT STATUS EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols: ${ERRORS}")
endif()
string(REGEX REPLACE "\r?\n" ";" SYMBOLS "${SYMBOLS}")
set(MISSING)
foreach(name IN LISTS NAMES)
    if(NOT name IN_LIST SYMBOLS)
        list(APPEND MISSING ${name})
    endif()
endforeach()
if(MISSING)
    list(JOIN MISSING "\n  " MISSING)
    message(FATAL_ERROR "The web build's catch list (cmake/web.cmake) names functions that no "
                        "object defines; give their mangled names as llvm-nm shows them:\n  ${MISSING}")
endif()
