# Checks that includes point down the layers and never sideways:
#   engine < level < common < game, menu < app
# Every `#include "<folder>/..."` in a .h or .cpp file of a layer folder must
# name its own folder or a lower layer; game/ and menu/ include nothing of each
# other, and a layer includes no folder outside this list (tests/, tools/, ...).
# Prints each include against the order, then "N wrong-way includes"; fails
# when N is not 0.
#
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "give the source folder with -DROOT=...")
endif()

set(layers engine level common game menu app)
set(rank_engine 0)
set(rank_level 1)
set(rank_common 2)
set(rank_game 3)
set(rank_menu 3)
set(rank_app 4)

set(wrong 0)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
      string(REGEX REPLACE "/.*$" "" folder "${target}")
      if(folder STREQUAL layer)
        continue()
      endif()
      if(NOT DEFINED rank_${folder})
        set(why "${folder}/ is no layer")
      elseif(rank_${folder} LESS rank_${layer})
        continue()
      elseif(rank_${folder} EQUAL rank_${layer})
        set(why "${layer}/ and ${folder}/ include nothing of each other")
      else()
        set(why "${folder}/ is above ${layer}/")
      endif()
      message("${file}: wrong-way include \"${target}\" (${why})")
      math(EXPR wrong "${wrong} + 1")
    endforeach()
  endforeach()
endforeach()

message("${wrong} wrong-way includes")
if(NOT wrong EQUAL 0)
  message(FATAL_ERROR "includes must point down: engine < level < common < game, menu < app")
endif()
