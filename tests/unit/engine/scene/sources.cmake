set(ENGINE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/NodeTest.cpp)
# Menus and the scroll view.
list(APPEND ENGINE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollViewTest.cpp)
