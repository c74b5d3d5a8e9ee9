# Windows on x86_64, with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# Everything is linked in, so that coins.exe imports only Windows' own DLLs
# (KERNEL32.dll and msvcrt.dll): with -static-libstdc++ -static-libgcc alone
# it would still need libwinpthread-1.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No link time in the PE header, so that one source gives one coins.exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
# What -static links in besides the game, whose notices go with coins.exe
# in licenses.txt, is the download "windows" of data/carried.json: GCC's
# runtime, and MinGW-w64's C runtime and winpthreads.
set(COINS_CARRIED windows)
