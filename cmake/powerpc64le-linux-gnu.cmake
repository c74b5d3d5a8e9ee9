# Debian's ppc64el: powerpc64le-linux-gnu-g++, run under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(coins_triplet powerpc64le-linux-gnu)
set(coins_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
