# yulox_add_test_program(<name> SOURCES ... LIBS ...): one GoogleTest program,
# registered with CTest case by case as "<name>.<Suite>.<Case>". Headless: the
# shared test main gives SDL its dummy drivers.
function(yulox_add_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    YULOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    YULOX_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    YULOX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set_project_warnings(${name})
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60)
endfunction()
