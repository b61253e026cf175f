# Checks the layering of src/: every #include of every source and header must point into its own
# folder or into a folder its row below allows, and the folders marked "no" include no Qt header.
#
#   cmake -DKOLM_SRC=<src folder> [-DKOLM_QT_HEADERS=<Qt include root>] -P check_layering.cmake
#
# Fails naming file and line of each include that breaks a rule.
cmake_minimum_required(VERSION 3.25)

# One row per folder under src/: whether it may include Qt headers, and the folders it may include
# besides its own. A file belongs to the longest folder of the table that holds it. A file in a folder
# with no row fails the check, so a new folder takes its place in this table first.
set(KOLM_LAYERS
  # folder      | Qt  | may include
  "cp932        | no  | "
  "editor/core  | no  | cp932"
  "editor       | yes | editor/core cp932"
  "platform     | yes | cp932"
  "insert       | yes | editor editor/core cp932 platform"
  "dictionary/core | no | editor/core cp932"
  "dictionary   | yes | dictionary/core editor editor/core cp932 platform"
  "print        | yes | print/layout editor editor/core cp932 platform"
  # The print layout without Qt, under the print dialog and the preview.
  "print/layout | no  | cp932"
  "options      | yes | editor editor/core cp932 platform"
  # The window's logic without Qt, under its Qt halves (searchui, paraui); the port all of them
  # share (the beep and the hourglass) under them.
  "app/port     | no  | "
  "app/text     | no  | app/port editor/core cp932"
  "app/para     | no  | app/port editor/core cp932"
  "app/tools    | no  | app/port app/text app/para editor/core cp932"
  "app/recovery | no  | editor/core cp932"
  "app/searchui | yes | app/port app/text editor editor/core cp932 platform"
  "app/paraui   | yes | app/port app/para editor editor/core cp932 platform"
  # The occurrence count finds through the find dialog's commands; the conversions show their boxes
  # through the paragraph commands' port.
  "app/toolsui  | yes | app/port app/tools app/searchui app/paraui app/text app/para editor editor/core cp932 platform"
  "app          | yes | app/port app/text app/para app/recovery app/searchui app/paraui app/tools app/toolsui editor editor/core cp932 platform insert dictionary dictionary/core print options"
)

if(NOT KOLM_SRC OR NOT IS_DIRECTORY "${KOLM_SRC}")
  message(FATAL_ERROR "KOLM_SRC must name the src folder to check")
endif()
cmake_path(ABSOLUTE_PATH KOLM_SRC NORMALIZE)
cmake_path(GET KOLM_SRC PARENT_PATH top)

set(folders)
foreach(row IN LISTS KOLM_LAYERS)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 folder)
  list(GET fields 1 qt)
  list(GET fields 2 allowed)
  string(STRIP "${folder}" folder)
  string(STRIP "${qt}" qt)
  string(STRIP "${allowed}" allowed)
  string(REGEX REPLACE "[ \t]+" ";" allowed "${allowed}")
  list(APPEND folders "${folder}")
  set(qt_${folder} "${qt}")
  set(allowed_${folder} "${folder};${allowed}")
endforeach()

# The folder of the table that holds a path relative to src/, or "" when none does.
function(layer_of rel out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" len)
    string(LENGTH "${best}" bestLen)
    if(rel MATCHES "^${folder}/" AND len GREATER bestLen)
      set(best "${folder}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# A Qt header is known by its name (<QString>, <QtCore/qglobal.h>) or by being in one of Qt's include
# folders (<qstring.h> in QtCore).
set(qtDirs)
if(KOLM_QT_HEADERS AND IS_DIRECTORY "${KOLM_QT_HEADERS}")
  file(GLOB qtDirs LIST_DIRECTORIES true "${KOLM_QT_HEADERS}/Qt*")
  list(APPEND qtDirs "${KOLM_QT_HEADERS}")
endif()

function(is_qt_header name out)
  set(qt FALSE)
  if(name MATCHES "^Qt[A-Za-z]*(/|$)" OR name MATCHES "^Q[A-Za-z0-9_]*$")
    set(qt TRUE)
  else()
    foreach(dir IN LISTS qtDirs)
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        set(qt TRUE)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${qt} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${KOLM_SRC}"
  "${KOLM_SRC}/*.h" "${KOLM_SRC}/*.hpp" "${KOLM_SRC}/*.cpp" "${KOLM_SRC}/*.cc" "${KOLM_SRC}/*.cxx")
list(SORT files)

set(faults 0)
cmake_path(RELATIVE_PATH KOLM_SRC BASE_DIRECTORY "${top}" OUTPUT_VARIABLE srcName)
foreach(rel IN LISTS files)
  set(shown "${srcName}/${rel}")
  layer_of("${rel}" layer)
  if(layer STREQUAL "")
    message(NOTICE "${shown}: its folder has no row in the layering table")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  cmake_path(GET rel PARENT_PATH relDir)

  # Lines as a list: characters that CMake lists treat specially cannot matter on an include line.
  file(READ "${KOLM_SRC}/${rel}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(lineNo 0)
  foreach(line IN LISTS lines)
    math(EXPR lineNo "${lineNo} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(spelled "<${name}>")
    else()
      set(spelled "\"${name}\"")
    endif()

    # As the compiler finds it: beside the including file, then from src/.
    set(target "")
    foreach(base "${KOLM_SRC}/${relDir}" "${KOLM_SRC}")
      set(candidate "${base}/${name}")
      cmake_path(NORMAL_PATH candidate)
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        set(target "${candidate}")
        break()
      endif()
    endforeach()

    if(target STREQUAL "")
      is_qt_header("${name}" qt)
      if(qt AND "${qt_${layer}}" STREQUAL "no")
        message(NOTICE "${shown}:${lineNo}: ${layer} includes no Qt header, but includes ${spelled}")
        math(EXPR faults "${faults} + 1")
      endif()
      continue()
    endif()

    cmake_path(IS_PREFIX KOLM_SRC "${target}" NORMALIZE inSrc)
    if(NOT inSrc)
      continue()
    endif()
    cmake_path(RELATIVE_PATH target BASE_DIRECTORY "${KOLM_SRC}" OUTPUT_VARIABLE targetRel)
    layer_of("${targetRel}" targetLayer)
    if(NOT targetLayer IN_LIST allowed_${layer})
      if(targetLayer STREQUAL "")
        set(targetLayer "a folder with no row")
      endif()
      message(NOTICE "${shown}:${lineNo}: ${layer} may not include ${spelled} (${targetLayer})")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "The layering of ${KOLM_SRC} is broken at ${faults} place(s) named above.")
endif()
