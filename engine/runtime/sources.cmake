set(ENGINE_RUNTIME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Director.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp)
# The desktop window (SDL video and input).
list(APPEND ENGINE_RUNTIME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindow.cpp)
