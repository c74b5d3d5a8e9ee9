# Prints the other Linux machines, one a line: the configure presets of
# cmake/machine-presets.json that inherit "emulated". Each preset is named
# as Debian names the machine's architecture. With -DWITH_EMULATOR=ON each line also
# holds the command that runs one of its programs here, as its toolchain file
# sets it.
#
#   cmake [-DWITH_EMULATOR=ON] -P cmake/machines.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/machine-presets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON inherits ERROR_VARIABLE no_inherits GET "${presets}" configurePresets ${i} inherits)
  if(inherits STREQUAL "emulated")
    string(JSON name GET "${presets}" configurePresets ${i} name)
    set(line ${name})
    if(WITH_EMULATOR)
      string(JSON toolchain GET "${presets}" configurePresets ${i} toolchainFile)
      string(REPLACE "\${sourceDir}" "${CMAKE_CURRENT_LIST_DIR}/.." toolchain "${toolchain}")
      include(${toolchain})
      list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
      set(line "${name} ${emulator}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${line})
  endif()
endforeach()
