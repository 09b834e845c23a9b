set(ENGINE_ACTION_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/EasingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntervalActionsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeActionsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManagerTest.cpp)
