# Runs PROGRAM (through EMULATOR, when cross-built) with INPUT as its standard
# input and fails unless it exits with 0 and writes exactly EXPECTED. What it
# wrote is kept in ACTUAL, so a failure can be looked at.
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status
  TIMEOUT 50)
string(REPLACE "\r\n" "\n" actual "${actual}")
file(WRITE ${ACTUAL} "${actual}")
file(READ ${EXPECTED} expected)

if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "The output differs from ${EXPECTED} (written to ${ACTUAL})")
endif()
