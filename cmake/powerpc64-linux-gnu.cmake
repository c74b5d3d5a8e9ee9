# Debian ports' ppc64: powerpc64-linux-gnu-g++, run under qemu-ppc64.
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(coins_triplet powerpc64-linux-gnu)
set(coins_qemu qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
