/*
 * Plays a script against a DriverTarget, one command at a time. run() pulls each command from a
 * ScriptReader and hands it to execute(), which either calls the target directly or goes through
 * runFrames(), touch() or printState(). An empty string means success throughout, and the first
 * non-empty one ends the run with its line number on err_. Game time moves only in runFrames(), so
 * frames_ is the single clock behind both `frame` and `time` in the state line.
 */
#include "app/Driver.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/JsonWriter.h"

namespace app {

namespace {

/// Frames of `kFrameTime` that reach `seconds`; the slack keeps float noise
/// (0.5 s = 30.000002 frames) from adding a frame.
std::uint64_t framesFor(float seconds) {
  // For 0.1 s the float gives about 6.00000009 frames; less 0.001 and rounded up that is 6, where
  // a bare ceil would give 7. A true fraction still rounds up: 0.02 s is 1.2 frames, so 2 run.
  const double frames = static_cast<double>(seconds) * Driver::kFramesPerSecond;
  return static_cast<std::uint64_t>(std::ceil(frames - 1e-3));
}

}  // namespace

Driver::Driver(DriverTarget& target, std::ostream& out, std::ostream& err)
    : target_(target), out_(out), err_(err) {}

// Divides the whole count instead of adding up kFrameTime, so rounding errors do not pile up over
// a long run: 90 frames give exactly 1.5.
float Driver::getTime() const {
  return static_cast<float>(static_cast<double>(frames_) / Driver::kFramesPerSecond);
}

int Driver::run(std::istream& in) {
  ScriptReader reader(in);
  // Tested before the next line is read, so nothing after `quit` is read or parsed.
  while (target_.isMainLoopRunning()) {
    const std::optional<DriverCommand> command = reader.next();
    if (!command) break;
    if (std::string error = execute(*command); !error.empty()) {
      err_ << ScriptError{reader.line(), std::move(error)}.toString() << std::endl;
      return 1;
    }
  }
  // next() returns nullopt both at the end of the script and at a bad line; only the reader's
  // error tells them apart.
  if (reader.error()) {
    err_ << reader.error()->toString() << std::endl;
    return 1;
  }
  return 0;
}

int Driver::runFile(const std::string& path) {
  if (path == "-") return run(std::cin);
  std::error_code error;
  // On some platforms a folder opens as a stream without failing and then reads as empty, which
  // would pass for a script that succeeded. The error_code overload does not throw; if the check
  // itself fails, the open below decides.
  if (std::filesystem::is_directory(path, error)) {
    err_ << "script: '" << path << "' is a folder, not a script" << std::endl;
    return 1;
  }
  std::ifstream file(path);
  if (!file) {
    err_ << "script: cannot read '" << path << "'" << std::endl;
    return 1;
  }
  return run(file);
}

std::string Driver::execute(const DriverCommand& command) {
  using Kind = DriverCommand::Kind;
  switch (command.kind) {
    case Kind::Frames:
      // The cast needs a count of 0 or more, which the parser ensures; a caller that builds its
      // own command must do the same, as -1 would become a huge count.
      runFrames(static_cast<std::uint64_t>(command.frames));
      return {};
    case Kind::Wait:
      runFrames(framesFor(command.seconds));
      return {};
    case Kind::Tap:
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Click:
      return touch(command);
    case Kind::Key:
      target_.pressKey(command.key);
      return {};
    case Kind::Shot:
      if (!target_.saveScreenshot(command.name)) return "shot: cannot write '" + command.name + "'";
      return {};
    case Kind::State:
      printState();
      return {};
    case Kind::Host:
      if (!target_.setHostAnswer(command.name, command.value)) {
        return "host: cannot set '" + command.name + "' to '" + command.value + "'";
      }
      return {};
    case Kind::Focus:
      target_.setFocus(command.focused);
      return {};
    case Kind::Quit:
      target_.endMainLoop();
      return {};
    case Kind::Play:
      return target_.play(command.category, command.position);
  }
  return {};
}

void Driver::runFrames(std::uint64_t count) {
  // The loop state is tested before each frame, so a game that ends during the 10th of 100 frames
  // adds just 10 to frames_.
  for (std::uint64_t i = 0; i < count && target_.isMainLoopRunning(); ++i) {
    target_.runFrame(kFrameTime);
    ++frames_;
  }
}

// Checks the order of touches, then sends them. Only Down sets touchDown_ and only Up clears it;
// Tap and Click begin and end within one call and leave it false.
std::string Driver::touch(const DriverCommand& command) {
  using Kind = DriverCommand::Kind;
  const bool starts = command.kind == Kind::Tap || command.kind == Kind::Down || command.kind == Kind::Click;
  if (starts && touchDown_) return "a touch is already down (end it with 'up X Y')";
  if (!starts && !touchDown_) return "no touch is down (start one with 'down X Y')";
  switch (command.kind) {
    case Kind::Tap:
      target_.touchDown(command.point);
      // The frame between the two halves lets the game logic run once with the touch held.
      runFrames(1);
      target_.touchUp(command.point);
      break;
    case Kind::Click: {
      // The point is worked out once, before the frame, so both halves land on the same spot even
      // if the viewport changes during that frame.
      const std::optional<engine::Vec2> point = target_.getViewport().touchPointAt(command.point);
      if (point) target_.touchDown(*point);
      runFrames(1);
      if (point) target_.touchUp(*point);
      break;
    }
    case Kind::Down:
      target_.touchDown(command.point);
      touchDown_ = true;
      break;
    case Kind::Move:
      target_.touchMove(command.point);
      break;
    // Only Up gets here: execute() passes five kinds and the other four have their own cases.
    default:
      target_.touchUp(command.point);
      touchDown_ = false;
      break;
  }
  return {};
}

void Driver::printState() {
  JsonWriter json;
  json.beginObject();
  json.field("scene", target_.getSceneName());
  json.field("frame", static_cast<long long>(frames_));
  json.field("time", getTime());
  // Called while the outer object is open, so the target must add whole fields and close whatever
  // it opens, or the view below lands at the wrong depth.
  target_.describeScene(json);
  const engine::Viewport view = target_.getViewport();
  json.key("view").beginObject();
  json.key("design")
      .beginArray()
      .value(view.getDesignSize().width)
      .value(view.getDesignSize().height)
      .endArray();
  json.key("pixels").beginArray();
  json.value(view.getX()).value(view.getY()).value(view.getWidth()).value(view.getHeight());
  json.endArray();
  json.endObject();
  json.endObject();
  // endl flushes, so a program reading the output through a pipe gets the line at once.
  out_ << json.str() << std::endl;
}

}  // namespace app
