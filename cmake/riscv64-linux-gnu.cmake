# Debian 13's riscv64: riscv64-linux-gnu-g++, run under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(coins_triplet riscv64-linux-gnu)
set(coins_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
