# The program the tests start, what kind of program it is, and every way in
# which the kinds differ, each with its reason. The tests can start any build
# of the game: one built here, another machine's through its emulator (the
# tests are then built for that machine too and run under the emulator), a
# Windows one through Wine, the build for node, an installed one.
#
# Sets, for tests/CMakeLists.txt: program, draws_program, launcher (with
# Wine's environment put first), platform, line_end, own_report_wording,
# ctrl_z_ends_input, test_link_options, wine_environment (empty unless Wine
# starts the program), left_out (the tests that cannot run on this kind) and
# left_out_list (each with its reason, a line each).

set(COINS_TEST_PROGRAM "" CACHE FILEPATH "The program the tests start (default: the coins built here)")
set(COINS_TEST_LAUNCHER "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE STRING
    "Words put before the program, a ;-list such as wine (default: the cross-compiling emulator)")
set(COINS_TEST_DRAWS_PROGRAM "" CACHE FILEPATH
    "coins_draws built with the program's toolchain (default: the one built here)")
# The kind is said, never guessed from a file name: a preset that starts
# another kind of program says which.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(platform_default emulated)
else()
  set(platform_default native)
endif()
set(COINS_TEST_PLATFORM "" CACHE STRING
    "The kind of program under test: native, emulated (another Linux machine's, under its emulator), windows, node (default: emulated when cross-compiling, else native)")
set_property(CACHE COINS_TEST_PLATFORM PROPERTY STRINGS "" native emulated windows node)
set(platform ${COINS_TEST_PLATFORM})
if(NOT platform)
  set(platform ${platform_default})
endif()
if(NOT platform MATCHES "^(native|emulated|windows|node)$")
  message(FATAL_ERROR "COINS_TEST_PLATFORM is ${platform}: native, emulated, windows or node")
endif()

set(program "${COINS_TEST_PROGRAM}")
if(NOT program)
  set(program "$<TARGET_FILE:coins>")
endif()
set(draws_program "${COINS_TEST_DRAWS_PROGRAM}")
if(NOT draws_program)
  set(draws_program "$<TARGET_FILE:coins_draws>")
endif()
set(launcher ${COINS_TEST_LAUNCHER})

# A Windows program writes "\r\n" for a line end, words a failure of the
# console in its C runtime's own words, and meets the end of input at a
# Ctrl-Z (0x1A) at the start of a line, as a Unix terminal does at Ctrl-D.
set(line_end "\\n")
set(own_report_wording false)
set(ctrl_z_ends_input false)
if(platform STREQUAL "windows")
  set(line_end "\\r\\n")
  set(own_report_wording true)
  set(ctrl_z_ends_input true)
endif()

# Under an emulator the test programs are linked as its toolchain file says.
set(test_link_options "")
if(platform STREQUAL "emulated")
  set(test_link_options ${COINS_TEST_LINK_OPTIONS})
endif()

# Wine with a prefix of this build's own, quiet, and without the Mono and
# Gecko installers. Its server and services outlive the process that starts
# them and would hold a test's pipes open: the tests start them once before
# the others, with none of a test's descriptors, and stop them after.
set(wine_environment "")
set(first_word "")
if(launcher)
  list(GET launcher 0 first_word)
  get_filename_component(first_word "${first_word}" NAME)
endif()
if(platform STREQUAL "windows" AND first_word MATCHES "^wine")
  set(wine_environment env WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-prefix WINEDEBUG=-all
                       WINEDLLOVERRIDES=mscoree,mshtml=)
  list(PREPEND launcher ${wine_environment})
endif()

# The tests left out for the kind of program, each with its reason.
set(left_out "")
set(left_out_list "")
macro(leave_out reason)
  foreach(test ${ARGN})
    list(APPEND left_out "${test}")
    string(APPEND left_out_list "${test}: ${reason}\n")
  endforeach()
endmacro()
set(terminal_tests terminal:RealTerminal.SampleGameReadsAsDesigned
                   terminal:RealTerminal.CtrlDAtTheMenuEndsWithOneLineEnd
                   terminal:RealTerminal.ATerminalThatGoesAwayIsAFailure)
if(platform STREQUAL "windows")
  leave_out("a non-blocking pipe is POSIX's own: a Windows program waits on a full pipe"
            ConsoleFailure.AFullNonBlockingPipeIsAWriteError)
  leave_out("a Windows console program has no POSIX terminal: under Wine a pseudo-terminal shows Wine's own console emulation"
            ${terminal_tests})
elseif(platform STREQUAL "node")
  leave_out("node puts /dev/null on a closed standard descriptor before the program starts"
            ConsoleFailure.ClosedStandardDescriptors)
  leave_out("node dies of SIGHUP when a pseudo-terminal closes before it has exited"
            ${terminal_tests})
endif()
