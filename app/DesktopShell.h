#pragma once

#include <functional>

#include "app/AppFactory.h"
#include "app/Options.h"
#include "engine/base/Geometry.h"
#include "engine/render/Viewport.h"

class ScriptedHost;

namespace engine {
class Renderer;
struct WindowEvent;
}  // namespace engine

namespace app {

/// Runs the game in a window titled "Yulox" until the window is closed or the
/// game ends the main loop. The mouse is a touch and its wheel scrolls, Escape
/// and Backspace send the back key, Space, Enter and M their own keys (the
/// scenes decide what they do), F11 toggles full screen, losing the focus sends the
/// application to the background (frame loop stopped, audio paused by the
/// application) and regaining it brings it back. The design width stays 960;
/// the visible height is fixed at launch from the window's aspect (see
/// `setUpScreen`); resizes and full screen only scale that picture.
///
/// Frames use the real clock (dt capped at `kMaxFrameTime` after a stall),
/// no faster than the director's animation interval, on top of vsync.
/// With --script the script drives the window instead, at fixed 1/60 s
/// frames, each one drawn. `host` is the scripted host when there is one;
/// `factory` makes the application. Returns the exit status: 1 at once, after
/// one line on standard error that suggests --headless, without a display.
[[nodiscard]] int runDesktop(const Options& options, ScriptedHost* host, const ApplicationFactory& factory);

/// The shapes the game's picture may take, as height per width: from 3:4 to
/// 9:21 (width : height). A window or surface of another shape shows the
/// nearest of them, centred, with bars beside it (Renderer::barColor).
inline constexpr engine::AspectRange kPortraitAspects{4.0f / 3.0f, 21.0f / 9.0f};

/// Prepares the director for a screen of `pixels` drawn by `renderer` (not
/// owned), before the application launches: frame size, renderer and the
/// portrait aspect range.
void setUpScreen(engine::Size pixels, engine::Renderer& renderer);

/// What the desktop window's events do: touches and wheel turns (window
/// pixels, mapped through the director's viewport; a touch that starts on a
/// bar and a turn over one go nowhere) and keys go to the director's event
/// dispatcher; losing the focus sends `application` to the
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
  bool touchOn_ = false;  // a touch began on the viewport and has not ended
};

/// The longest frame the game sees, in seconds: a stall (a dragged window, a
/// debugger) does not become one big step.
inline constexpr float kMaxFrameTime = 0.25f;

}  // namespace app
