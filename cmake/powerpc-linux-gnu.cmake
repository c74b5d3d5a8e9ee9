# Debian ports' powerpc: powerpc-linux-gnu-g++, run under qemu-ppc.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(coins_triplet powerpc-linux-gnu)
set(coins_qemu qemu-ppc)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
