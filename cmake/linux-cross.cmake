# Shared by the toolchain files of the other Linux machines: Debian's cross
# compiler for the triplet, the target's libraries in /usr/<triplet>, and
# qemu-user to run what is built, since no foreign program runs here without
# its emulator put before it.
#
# The including file sets CMAKE_SYSTEM_PROCESSOR, coins_triplet and
# coins_qemu, and coins_test_link_options where the test programs are to be
# linked otherwise than -static for the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${coins_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${coins_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${coins_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${coins_qemu} -L /usr/${coins_triplet})
# How the test programs are linked to run under the emulator. Statically by
# default: under qemu-user a dynamically linked i386 program can hang in the
# child after fork().
if(NOT DEFINED coins_test_link_options)
  set(coins_test_link_options -static)
endif()
set(COINS_TEST_LINK_OPTIONS "${coins_test_link_options}")
