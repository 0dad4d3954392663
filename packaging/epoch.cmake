# Sets the environment's SOURCE_DATE_EPOCH, the one moment every date inside a
# package takes (file times, the changelog's date): the caller's, when one is
# given, or else the date of the commit being built. Two builds of one commit
# then write the same bytes. Needs SOURCE_DIR.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE commit_date
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT commit_date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No commit date in ${SOURCE_DIR}: make a release from a git checkout, "
                        "or set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_date})
endif()
