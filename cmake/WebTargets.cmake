# The browser build (scripts/web.sh) links the static libraries built from
# source for it; their packages name them "-static". The engine links the
# names of the desktop packages, so those name the static ones here.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

# Its C++ library reads and writes floats through std::from_chars and
# std::to_chars only for integers: every C++ source gets the float forms.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/FloatCharconv.h>")
