# Prints the other Linux machines, one a line: the configure presets of
# CMakePresets.json that inherit "emulated".
#
#   cmake -P .ci/machines.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON inherits ERROR_VARIABLE no_inherits GET "${presets}" configurePresets ${i} inherits)
  if(inherits STREQUAL "emulated")
    string(JSON name GET "${presets}" configurePresets ${i} name)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${name})
  endif()
endforeach()
