# Checks the one-way rule between Tavrolin's window areas: a file of an area includes only its own
# area and the areas below it, and the data side (slideshow/core) includes no window area at all.
# An upward include that uses only a type or an inline member links fine, so the linker alone
# would not stop it.
#
#   cmake -DROOT=<source tree> -DAREAS="shared;settings;..." -P check_area_includes.cmake
#
# AREAS lists the areas of ROOT/slideshow/ui lowest first. The files directly in slideshow/ui and
# the folders not listed (the window tests) count as the top and are not checked. Every upward
# include is listed with its file and line; the script fails when there is one.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED ROOT OR NOT DEFINED AREAS)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR -DAREAS=\"a;b;...\" -P check_area_includes.cmake")
endif()

set(ui_dir "${ROOT}/slideshow/ui")
if(NOT IS_DIRECTORY "${ui_dir}")
  message(FATAL_ERROR "no folder ${ui_dir}")
endif()

# The rank of the area that PATH (relative to slideshow/ui) lies in, or -1 outside every area.
function(area_rank path out)
  set(rank -1)
  string(REGEX MATCH "^[^/]+" first "${path}")
  if(NOT first STREQUAL path)
    list(FIND AREAS "${first}" rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(faults)

# Checks the quoted includes of FILE against the highest area rank it may reach (-1: none).
function(check_file file allowed_rank)
  file(STRINGS "${file}" lines)
  cmake_path(GET file PARENT_PATH file_dir)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    # An include is either rooted at the source tree or relative to the including file.
    if(included MATCHES "^slideshow/")
      set(target "${ROOT}/${included}")
    else()
      set(target "${file_dir}/${included}")
    endif()
    cmake_path(NORMAL_PATH target)
    cmake_path(IS_PREFIX ui_dir "${target}" NORMALIZE inside_ui)
    if(NOT inside_ui)
      continue()
    endif()
    file(RELATIVE_PATH target_in_ui "${ui_dir}" "${target}")
    area_rank("${target_in_ui}" target_rank)
    # The top (window tests, files beside the areas) is above every area.
    if(target_rank EQUAL -1)
      list(LENGTH AREAS target_rank)
    endif()
    if(target_rank GREATER allowed_rank)
      file(RELATIVE_PATH shown "${ROOT}" "${file}")
      list(APPEND faults "${shown}:${number}: includes \"${included}\", an area above it")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

set(sources_glob "*.h;*.hpp;*.cpp;*.cc")
foreach(area IN LISTS AREAS)
  list(FIND AREAS "${area}" rank)
  set(patterns)
  foreach(glob IN LISTS sources_glob)
    list(APPEND patterns "${ui_dir}/${area}/${glob}")
  endforeach()
  file(GLOB_RECURSE files ${patterns})
  foreach(file IN LISTS files)
    check_file("${file}" ${rank})
  endforeach()
endforeach()

set(patterns)
foreach(glob IN LISTS sources_glob)
  list(APPEND patterns "${ROOT}/slideshow/core/${glob}")
endforeach()
file(GLOB_RECURSE core_files ${patterns})
foreach(file IN LISTS core_files)
  check_file("${file}" -1)
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" listed)
  message(FATAL_ERROR "${count} upward include(s) between Tavrolin's areas "
                      "(order, lowest first: ${AREAS}):\n${listed}")
endif()
list(JOIN AREAS " < " order)
message(STATUS "Area includes are one-way: ${order}")
