#pragma once

#include <string>

namespace engine {

/// Sound effects on SDL_mixer. The device opens on first use. Without an audio
/// device, or for a file that will not decode, it goes on silently after one
/// "audio:" message on stderr (one for the device, one per file); what the
/// sound libraries themselves print while the device opens is not shown.
class AudioEngine {
public:
  /// Loads `name` (looked up through FileUtils) so the first play is instant.
  /// Loading is synchronous: there is no completion call-back.
  static void preload(const std::string& name);
  /// Plays `name` at `volume` in [0, 1] (clamped), once or looping forever, on
  /// a free channel (the oldest sound stops when all are busy). A sound started
  /// while paused starts paused. Returns the channel played on, or -1 when
  /// nothing plays.
  static int play2d(const std::string& name, bool loop = false, float volume = 1.0f);
  static void pauseAll();
  static void resumeAll();
  /// Stops everything and releases all sounds and the device; the next use
  /// opens it again, and failures are reported anew.
  static void end();
  /// A silent engine opens no device and loads and plays nothing, quietly
  /// (for the level tools, which need no sound). Kept across end().
  static void setSilent(bool silent);

  /// For tests and the driver: the names of the sounds started since the last
  /// call, in order, each followed by '\n'.
  [[nodiscard]] static std::string takePlayLog();
  [[nodiscard]] static bool isPaused();
};

}  // namespace engine
