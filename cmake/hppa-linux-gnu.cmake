# Debian ports' hppa: hppa-linux-gnu-g++, run under qemu-hppa.
# Statically linked, the test programs die under qemu-hppa (EXCP_ILL):
# they are linked dynamically, their libraries found through -L.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(coins_triplet hppa-linux-gnu)
set(coins_qemu qemu-hppa)
set(coins_test_link_options "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
