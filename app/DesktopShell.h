#pragma once

#include <functional>

#include "app/AppFactory.h"
#include "app/Options.h"
#include "engine/base/Geometry.h"

class ScriptedHost;

namespace engine {
struct WindowEvent;
}  // namespace engine

namespace app {

/// Runs the game in a window titled "Yulox" until the window is closed or the
/// game ends the main loop. The mouse is a touch, Escape and Backspace send
/// the back key, F11 toggles full screen, losing the focus sends the
/// application to the background (frame loop stopped, audio paused by the
/// application) and regaining it brings it back. The design width stays 960;
/// the visible height follows the window's drawable size.
///
/// Frames use the real clock (dt capped at `kMaxFrameTime` after a stall),
/// no faster than the director's animation interval, on top of vsync.
/// With --script the script drives the window instead, at fixed 1/60 s
/// frames, each one drawn. `host` is the scripted host when there is one;
/// `factory` makes the application. Returns the exit status.
[[nodiscard]] int runDesktop(const Options& options, ScriptedHost* host, const ApplicationFactory& factory);

/// What the desktop window's events do: touches and the back key go to the
/// director's event dispatcher; losing the focus sends `application` to the
/// background once, regaining it brings it back once; F11 and resizes go to
/// the window (the director's frame size follows its drawable size); closing
/// ends the main loop.
class WindowEventHandler {
public:
  struct WindowControls {
    std::function<void()> toggleFullscreen;
    std::function<engine::Size()> drawableSize;  // pixels
  };

  /// `application` is not owned and must outlive the handler.
  WindowEventHandler(WindowControls window, engine::Application& application);
  void operator()(const engine::WindowEvent& event);
  [[nodiscard]] bool isInBackground() const { return inBackground_; }

private:
  WindowControls window_;
  engine::Application& application_;
  bool inBackground_ = false;
};

/// The longest frame the game sees, in seconds: a stall (a dragged window, a
/// debugger) does not become one big step.
inline constexpr float kMaxFrameTime = 0.25f;

}  // namespace app
