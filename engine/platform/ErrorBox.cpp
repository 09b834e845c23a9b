#include "engine/platform/ErrorBox.h"

#include <SDL2/SDL.h>

namespace engine {

bool showErrorBox(const std::string& title, const std::string& message) {
  // Only the desktop window starts the video system; headless runs draw
  // offscreen without it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                  SDL_GetKeyboardFocus()) == 0;
}

}  // namespace engine
