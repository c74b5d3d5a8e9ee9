# Debian 12's mips64el: mips64el-linux-gnuabi64-g++, run under qemu-mips64el.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(coins_triplet mips64el-linux-gnuabi64)
set(coins_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
