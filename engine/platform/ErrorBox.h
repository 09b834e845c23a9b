#pragma once

#include <string>

namespace engine {

/// Shows `message` in a modal error box titled `title` over the game's window,
/// when a window is open (the desktop program); a headless run has none and
/// shows nothing. Returns once the player has closed the box. True when a box
/// was shown.
bool showErrorBox(const std::string& title, const std::string& message);

}  // namespace engine
