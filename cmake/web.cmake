# A web browser, with Debian's emscripten: the game as WebAssembly, small,
# for a page to load. Its C library is emscripten's, and so is its rand().
# What the page needs of the module is said beside the target, in
# CMakeLists.txt (COINS_WEB_PAGE).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -sENVIRONMENT=web)
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -Oz)
