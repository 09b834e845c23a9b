# yulox_add_layer(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]): the static
# library of one layer folder (engine, level, common, game, menu, app), with
# the project's warnings. SOURCES are relative to the layer's folder. DEPS are
# the layers and libraries its headers and sources include, linked PUBLIC;
# PRIVATE_DEPS those only its sources include (the engine's SDL, expat and
# SQLite). Include paths carry the layer (#include "engine/scene/Node.h"), so
# every layer has the project folder on its include path.
function(yulox_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "yulox_add_layer(${name}): give SOURCES, and only SOURCES, DEPS and PRIVATE_DEPS")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_project_warnings(${name})
endfunction()
