set(ENGINE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/NodeTest.cpp)
# Menus and the scroll view.
list(APPEND ENGINE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollViewTest.cpp)
# The drawn nodes, on the offscreen renderer of tests/unit/engine/render/RenderFixture.h.
list(APPEND ENGINE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/SpriteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineSliceSpriteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawNodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColorTest.cpp)
