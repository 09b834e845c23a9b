#pragma once

#include <string>

/// Plays the sound effect `name` once, not looping, at volume 1.0, when the
/// level database's sound switch (`MapReader::soundOn`) is on; nothing when
/// it is off or there is no level database.
void playSoundEffect(const std::string& name);

/// The click of the menu buttons.
inline constexpr const char* kClickSound = "buttonpress.mp3";
