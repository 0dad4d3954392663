# Run by the release's build where Emscripten is installed: builds the web
# edition in build/web with its own preset (configured on first use, then
# only brought up to date, so the web workflow's build is reused), and puts
# its one-file page among the packages.
# Needs SOURCE_DIR, VERSION and PACKAGE_DIR.
if(NOT EXISTS ${SOURCE_DIR}/build/web/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset web
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset web
  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
set(one_file setexercises-${VERSION}-web.html)
file(MAKE_DIRECTORY ${PACKAGE_DIR})
file(COPY_FILE ${SOURCE_DIR}/build/web/${one_file} ${PACKAGE_DIR}/${one_file} ONLY_IF_DIFFERENT)
