set(ENGINE_RENDER_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/RendererTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteSheetTest.cpp)
