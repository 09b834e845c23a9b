set(ENGINE_RUNTIME_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/SchedulerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatcherTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp)
# The desktop window's mapping and sizing.
list(APPEND ENGINE_RUNTIME_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindowTest.cpp)
