# Writes the Debian changelog from its template, dated at SOURCE_DATE_EPOCH,
# compressed as Debian wants it and without gzip's own time stamp or file name.
# Needs SOURCE_DIR, TEMPLATE, OUTPUT, PROJECT_VERSION, RELEASE_MAINTAINER.
include(${CMAKE_CURRENT_LIST_DIR}/epoch.cmake)
string(TIMESTAMP RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${TEMPLATE} ${OUTPUT}.txt @ONLY)
execute_process(COMMAND gzip -n -9 -c ${OUTPUT}.txt OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}.txt")
endif()
