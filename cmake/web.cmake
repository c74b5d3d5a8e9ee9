# The game as WebAssembly for a web page, with Debian's emscripten. The page
# (web/) is its console: web/coins_io.js hands each write of the game to it
# whole, and a read waits for the page's next line. Asyncify lets that wait
# return to the browser instead of blocking it; everything else is the
# console program as it is. Its C library is emscripten's, and so is its
# rand().
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
get_filename_component(coins_web_io ${CMAKE_CURRENT_LIST_DIR}/../web/coins_io.js ABSOLUTE)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createCoins -sINVOKE_RUN=0 \
-sEXPORTED_FUNCTIONS=_main -sEXPORTED_RUNTIME_METHODS=ccall -sFILESYSTEM=0 \
-sASYNCIFY=1 -sASYNCIFY_IMPORTS=fd_read --js-library=${coins_web_io}")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -Oz)
