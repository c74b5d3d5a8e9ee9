# Debian ports' m68k: m68k-linux-gnu-g++, run under qemu-m68k.
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(coins_triplet m68k-linux-gnu)
set(coins_qemu qemu-m68k)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
