#pragma once

#include <string>

namespace engine {

/// Sound effects on SDL_mixer. Without an audio device, or for a file that
/// will not decode, it goes on silently after one "audio:" message on stderr.
class AudioEngine {
public:
  /// Loads `name` (looked up through FileUtils) so the first play is instant.
  static void preload(const std::string& name);
  /// Plays `name` once (not looping) at `volume` in [0, 1]; returns a play id
  /// or -1 when nothing plays.
  static int play2d(const std::string& name, bool loop = false, float volume = 1.0f);
  static void pauseAll();
  static void resumeAll();
  /// Stops everything and releases all sounds and the device.
  static void end();

  /// For tests and the driver: sounds started since the last call, in order.
  [[nodiscard]] static std::string takePlayLog();
  [[nodiscard]] static bool isPaused();
};

}  // namespace engine
