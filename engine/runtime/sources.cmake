set(ENGINE_RUNTIME_SOURCES)
# The desktop window (SDL video and input).
list(APPEND ENGINE_RUNTIME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindow.cpp)
