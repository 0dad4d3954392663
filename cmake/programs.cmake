# The programs, as programs.json at the top of the repository lists them: the
# one place that says which programs there are, what each does (in English
# and in Bulgarian), the language it talks and its source files (its own file
# first). The build, ./run, the packages, the web page and the tests all take
# the programs from there.
#
# Included, it defines read_programs(), which sets in the caller's scope:
#   PROGRAMS                 the names, in the list's order
#   PROGRAM_<name>_SOURCES   its files, relative to the repository's top
#   PROGRAM_<name>_TALKS     latin, english or cyrillic
#   PROGRAM_<name>_EN        what it does, in English
#   PROGRAM_<name>_BG        what it does, in Bulgarian
# and stops with an error naming the program when an entry is incomplete or
# names a file that is not there.
#
# Run as a script (cmake -P cmake/programs.cmake), it prints one line per
# program, its name and what it does in English with a tab between: what
# ./run lists.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
set(PROGRAMS_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(read_programs)
  set(file ${PROGRAMS_ROOT}/programs.json)
  file(READ ${file} json)
  string(JSON count ERROR_VARIABLE error LENGTH "${json}")
  if(error)
    message(FATAL_ERROR "programs.json: ${error}")
  endif()
  set(names "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name ERROR_VARIABLE error GET "${json}" ${i} name)
    if(error OR NOT name MATCHES "^[a-z]+$")
      message(FATAL_ERROR "programs.json: entry ${i} has no name of small Latin letters")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "programs.json: ${name} is listed twice")
    endif()
    list(APPEND names ${name})
    foreach(field talks does.en does.bg)
      string(REPLACE "." ";" path ${field})
      string(JSON value ERROR_VARIABLE error GET "${json}" ${i} ${path})
      if(error OR value STREQUAL "")
        message(FATAL_ERROR "programs.json: ${name} says nothing under ${field}")
      endif()
      string(TOUPPER ${field} key)
      string(REPLACE "DOES." "" key ${key})
      set(PROGRAM_${name}_${key} "${value}" PARENT_SCOPE)
    endforeach()
    string(JSON talks GET "${json}" ${i} talks)
    if(NOT talks MATCHES "^(latin|english|cyrillic)$")
      message(FATAL_ERROR "programs.json: ${name} talks ${talks}, not latin, english or cyrillic")
    endif()
    string(JSON sources_count ERROR_VARIABLE error LENGTH "${json}" ${i} sources)
    if(error OR sources_count EQUAL 0)
      message(FATAL_ERROR "programs.json: ${name} is listed but has no sources to build it from")
    endif()
    set(sources "")
    math(EXPR last_source "${sources_count} - 1")
    foreach(j RANGE ${last_source})
      string(JSON source GET "${json}" ${i} sources ${j})
      if(NOT EXISTS ${PROGRAMS_ROOT}/${source})
        message(FATAL_ERROR "programs.json: ${name} is listed but not built: its source ${source} is not there")
      endif()
      list(APPEND sources ${source})
    endforeach()
    list(GET sources 0 own)
    if(NOT own MATCHES "\\.cpp$")
      message(FATAL_ERROR "programs.json: ${name}'s first source is ${own}, not its own .cpp file")
    endif()
    set(PROGRAM_${name}_SOURCES ${sources} PARENT_SCOPE)
  endforeach()
  set(PROGRAMS ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  read_programs()
  set(lines "")
  foreach(name ${PROGRAMS})
    list(APPEND lines "${name}\t${PROGRAM_${name}_EN}")
  endforeach()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
