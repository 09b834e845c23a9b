set(ENGINE_PLATFORM_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/FileUtilsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SAXParserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostBridgeTest.cpp)
