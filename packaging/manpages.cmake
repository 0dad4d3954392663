# Writes one manual page per program, from manpage.1.in and programs.json,
# compressed as Debian wants them and without gzip's time stamp or file name.
# Needs SOURCE_DIR (this folder), OUTPUT_DIR, PROJECT_VERSION.
include(${SOURCE_DIR}/../cmake/programs.cmake)
read_programs()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(NAME ${PROGRAMS})
  string(TOUPPER ${NAME} NAME_UPPER)
  # roff takes a leading dot or quote as a request, and a hyphen as a hyphen.
  string(REPLACE "-" "\\-" WHAT "${PROGRAM_${NAME}_EN}")
  configure_file(${SOURCE_DIR}/manpage.1.in ${OUTPUT_DIR}/${NAME}.1 @ONLY)
  execute_process(COMMAND gzip -n -9 -f ${OUTPUT_DIR}/${NAME}.1 RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUTPUT_DIR}/${NAME}.1")
  endif()
endforeach()
