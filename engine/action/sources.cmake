set(ENGINE_ACTION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Easing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstantActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntervalActions.cpp)
