# Building for the web page with Debian's Emscripten: its own toolchain file,
# and one thing it leaves out. Emscripten runs its JavaScript optimizer with
# Node.js when it links, and that finds the parser it needs (acorn) only among
# Debian's own Node.js modules.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
