# A web browser, with Debian's emscripten: the game as WebAssembly, small,
# for a page to load. Its C library is emscripten's, and so is its rand().
# What the page needs of the module is said beside the target, in
# CMakeLists.txt (COINS_WEB_PAGE).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -sENVIRONMENT=web)
# Its C++ library is built by the project, from emscripten's own sources.
set(COINS_CXX_RUNTIME ${CMAKE_CURRENT_LIST_DIR}/emscripten-runtime)
# As cache entries: CMake would add its own -O3 after a value given as
# CMAKE_CXX_FLAGS_RELEASE_INIT, and the last -O wins.
set(CMAKE_CXX_FLAGS_RELEASE "-flto -Oz -DNDEBUG" CACHE STRING "Flags of a release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-flto -Oz" CACHE STRING "Link flags of a release build")
