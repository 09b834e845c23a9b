#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Geometry.h"
#include "engine/runtime/EventListener.h"

namespace app {

/// One driver command of a script line (see `helpText` for the list).
struct DriverCommand {
  enum class Kind { Frames, Wait, Tap, Down, Move, Up, Click, Key, Shot, State, Host, Focus, Quit, Play };

  Kind kind = Kind::Frames;
  /// The longest run one command may ask for: an hour of game time.
  static constexpr int kMaxFrames = 60 * 60 * 60;
  static constexpr float kMaxSeconds = 60.0f * 60.0f;

  int frames = 0;        // Frames: how many, 0 to kMaxFrames
  float seconds = 0.0f;  // Wait: game time, 0 to kMaxSeconds
  engine::Vec2 point;    // Tap, Down, Move, Up: design points, y up; Click: window pixels, y down
  engine::KeyCode key = engine::KeyCode::Unknown;  // Key
  std::string name;                                // Shot: the PNG file; Host: the answer's name
  std::string value;                               // Host: the answer's new value
  int category = 0;                                // Play: the game mode (0 to 3, 16 to 19)
  int position = 0;                                // Play: the 0-based list position, >= 0
  bool focused = false;                            // Focus: gained (true) or lost

  bool operator==(const DriverCommand&) const = default;
};

/// What one line says: a command, nothing (blank or comment), or an error
/// message without the line number.
using ParsedLine = std::variant<DriverCommand, std::monostate, std::string>;

/// Parses one script line. Words are separated by blanks; '#' starts a
/// comment that runs to the end of the line.
[[nodiscard]] ParsedLine parseDriverLine(std::string_view line);

/// A failure in a script: "script:LINE: message".
struct ScriptError {
  int line = 0;  // 1-based
  std::string message;
  [[nodiscard]] std::string toString() const;
};

/// Reads commands from a stream line by line, so that a script on standard
/// input runs as it arrives. Stops at the first bad line.
class ScriptReader {
public:
  /// `in` is not owned and must outlive the reader.
  explicit ScriptReader(std::istream& in) : in_(in) {}

  /// The next command; nullopt at the end of the script or at a bad line
  /// (then `error` says which and why).
  [[nodiscard]] std::optional<DriverCommand> next();
  [[nodiscard]] const std::optional<ScriptError>& error() const { return error_; }
  /// The number of the line the last command came from (1-based).
  [[nodiscard]] int line() const { return line_; }

private:
  std::istream& in_;
  int line_ = 0;  // number of the last line read
  std::optional<ScriptError> error_;
};

}  // namespace app
