# Debian ports' alpha: alpha-linux-gnu-g++, run under qemu-alpha.
# qemu-alpha crashes any program linked plain -static, so the tests are
# linked -static-pie.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(coins_triplet alpha-linux-gnu)
set(coins_qemu qemu-alpha)
set(coins_test_link_options "-static-pie")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
