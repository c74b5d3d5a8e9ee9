# Debian ports' sparc64: sparc64-linux-gnu-g++, run under qemu-sparc64.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(coins_triplet sparc64-linux-gnu)
set(coins_qemu qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
