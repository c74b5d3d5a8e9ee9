# The game as WebAssembly for node, with Debian's emscripten: a console
# program like any other, its standard streams node's own, byte for byte.
# Its C library is emscripten's, and so is its rand().
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Emscripten 3.1.6 compiles the module with fetch(), which node 18 and later
# have but cannot point at a file; NODERAWFS passes every read and write
# straight to node, where the default prints line by line.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1")
# Its C++ library is built by the project, from emscripten's own sources.
set(COINS_CXX_RUNTIME ${CMAKE_CURRENT_LIST_DIR}/emscripten-runtime)
