# Debian's armel: arm-linux-gnueabi-g++, run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(coins_triplet arm-linux-gnueabi)
set(coins_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
