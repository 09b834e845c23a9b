#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "app/DriverScript.h"
#include "engine/base/Geometry.h"
#include "engine/render/Viewport.h"
#include "engine/runtime/EventListener.h"

namespace app {

class JsonWriter;

/// What the driver drives: the engine of a headless (or windowed) run. The
/// program implements it over the director; tests use a fake.
class DriverTarget {
public:
  virtual ~DriverTarget() = default;

  /// Runs one frame of game logic with `dt` seconds (input already
  /// dispatched; drawing only on `saveScreenshot`).
  virtual void runFrame(float dt) = 0;
  /// False once the main loop has ended (`endMainLoop` or the game's own end).
  [[nodiscard]] virtual bool isMainLoopRunning() const = 0;
  virtual void endMainLoop() = 0;

  /// The parts of one touch, at design points (y up).
  virtual void touchDown(engine::Vec2 location) = 0;
  virtual void touchMove(engine::Vec2 location) = 0;
  virtual void touchUp(engine::Vec2 location) = 0;
  /// `key` pressed and released.
  virtual void pressKey(engine::KeyCode key) = 0;
  /// Where the design area shows in the window or surface: window pixels map
  /// to design points through it.
  [[nodiscard]] virtual engine::Viewport getViewport() const = 0;

  /// Draws the current frame and writes it as a PNG at `path`; false (with a
  /// message of its own) when it cannot be written.
  [[nodiscard]] virtual bool saveScreenshot(const std::string& path) = 0;
  /// The running scene's name for the state line ("" when there is none).
  [[nodiscard]] virtual std::string getSceneName() const = 0;
  /// Writes the running scene's own fields of the state line (after "scene",
  /// "frame" and "time"), if it has any.
  virtual void describeScene(JsonWriter& json) const = 0;
  /// The window loses (`focused` false) or regains the focus: the app goes to
  /// the background or comes back, once for each change.
  virtual void setFocus(bool focused) = 0;
  /// Changes a scripted host answer; false (with a message) for a bad one.
  [[nodiscard]] virtual bool setHostAnswer(const std::string& name, const std::string& value) = 0;
  /// Does what a tap on slot `position` of the level grid of mode `category`
  /// (world 0) does; returns an error message or "". A target without a title
  /// scene has no grid.
  [[nodiscard]] virtual std::string play(int category, int position) {
    (void)category;
    (void)position;
    return "play: no level grid here";
  }
};

/// Runs driver scripts against a target with a fixed frame time.
///
/// `state` prints one JSON line {"scene":NAME,"frame":N,"time":S,...,"view":V}
/// where N is the number of frames run so far, S = N x the frame time, the
/// scene's own fields stand at "...", and V is {"design":[W,H],"pixels":[X,Y,
/// PW,PH]}: the design size in points and the viewport in window pixels (X, Y
/// its top-left corner, y down). `wait S` runs the least number of frames whose
/// time reaches S. `click PX PY` is a tap at the design point under window
/// pixel (PX, PY), through the viewport as the mouse goes; on a bar beside the
/// viewport it touches nothing and only runs its frame. A touch command out
/// of order (down, tap or click while down, move or up without down) is a
/// script error, as is a screenshot or host answer that fails. The run stops at the first
/// error, at `quit`, when the game ends the main loop, or at the end of the
/// script.
class Driver {
public:
  /// The fixed frame rate of driver runs, and its frame time in seconds.
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kFrameTime = 1.0f / static_cast<float>(kFramesPerSecond);

  /// `target`, `out` and `err` are not owned and must outlive the driver.
  Driver(DriverTarget& target, std::ostream& out, std::ostream& err);

  /// Runs the script read from `in`. Returns 0, or 1 after printing
  /// "script:LINE: message" on `err`.
  [[nodiscard]] int run(std::istream& in);
  /// Runs the script file at `path` ("-" = standard input); 1 with a
  /// "script:" message when it cannot be read.
  [[nodiscard]] int runFile(const std::string& path);
  /// Runs one command; returns an error message or "".
  [[nodiscard]] std::string execute(const DriverCommand& command);

  [[nodiscard]] std::uint64_t getFrameCount() const { return frames_; }
  /// Game time in seconds: frames run x the frame time.
  [[nodiscard]] float getTime() const;

private:
  void runFrames(std::uint64_t count);
  [[nodiscard]] std::string touch(const DriverCommand& command);
  void printState();

  DriverTarget& target_;
  std::ostream& out_;
  std::ostream& err_;
  std::uint64_t frames_ = 0;  // frames run so far
  bool touchDown_ = false;    // a touch is down (between down and up)
};

}  // namespace app
