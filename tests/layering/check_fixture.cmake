# Runs the layering check on fixture/src, a small tree that breaks each rule, and compares what it
# reports with fixture/expected.txt: a check that stops seeing an include fails here.
#
#   cmake -DKOLM_QT_HEADERS=<Qt include root> -P check_fixture.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DKOLM_SRC=${CMAKE_CURRENT_LIST_DIR}/fixture/src
    -DKOLM_QT_HEADERS=${KOLM_QT_HEADERS} -P ${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake
  RESULT_VARIABLE rc ERROR_VARIABLE reported OUTPUT_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that breaks the layering:\n${reported}")
endif()

# The lines naming a file; the closing error message after them is left out.
string(REGEX MATCHALL "(^|\n)src/[^\n]*" found "${reported}")
list(TRANSFORM found STRIP)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/fixture/expected.txt expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n" foundText)
  list(JOIN expected "\n" expectedText)
  message(NOTICE "The check reported:\n${foundText}\n\nIt should report:\n${expectedText}")
  message(FATAL_ERROR "The layering check missed or misnamed a fault of the fixture.")
endif()
