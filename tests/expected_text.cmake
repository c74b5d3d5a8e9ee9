# The library coins_expected_text (tests/expected_text.h): the game's texts
# of tests/expected_text.json, built in, for the tests and the benches. No
# target without nlohmann/json (Debian: nlohmann-json3-dev). It is
# header-only: its folder alone is put on the include path, which for
# another machine's compiler must not be the whole of this machine's
# /usr/include.
include_guard(GLOBAL)
find_path(COINS_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(COINS_JSON_INCLUDE)
  set(expected_text_dir ${CMAKE_BINARY_DIR}/expected_text)
  set(expected_text ${CMAKE_CURRENT_LIST_DIR}/expected_text.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected_text})
  file(READ ${expected_text} expected_text_json)
  file(WRITE ${expected_text_dir}/generated/expected_text_json.h
       "// Made by tests/expected_text.cmake from tests/expected_text.json.\n"
       "constexpr const char* kExpectedTextJson = R\"json(${expected_text_json})json\";\n")
  file(MAKE_DIRECTORY ${expected_text_dir}/include)
  file(CREATE_LINK ${COINS_JSON_INCLUDE}/nlohmann ${expected_text_dir}/include/nlohmann SYMBOLIC)

  add_library(coins_expected_text STATIC ${CMAKE_CURRENT_LIST_DIR}/expected_text.cpp)
  target_include_directories(coins_expected_text PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                             PRIVATE ${expected_text_dir}/generated)
  target_include_directories(coins_expected_text SYSTEM PRIVATE ${expected_text_dir}/include)
  target_link_libraries(coins_expected_text PRIVATE coins_warnings)
endif()
