set(ENGINE_SCENE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp)
# Drawing nodes.
list(APPEND ENGINE_SCENE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteBatchNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SilhouetteNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineSliceSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColorDraw.cpp)
# Menus and the scroll view.
list(APPEND ENGINE_SCENE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneTouchListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp)
