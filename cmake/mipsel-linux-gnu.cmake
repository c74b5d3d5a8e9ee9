# Debian 12's mipsel: mipsel-linux-gnu-g++, run under qemu-mipsel.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(coins_triplet mipsel-linux-gnu)
set(coins_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
