set(ENGINE_RUNTIME_TESTS)
# The desktop window's mapping and sizing.
list(APPEND ENGINE_RUNTIME_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindowTest.cpp)
