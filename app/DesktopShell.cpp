/*
 * Runs the game in a desktop window, from opening it to choosing the exit status. runDesktop gives
 * the window's size and renderer to the director before it launches the application, so the launch
 * already finds a renderer set. After that, one of two loops drives the frames: runFrameLoop on
 * the real clock, or a script's driver. Both pass window events to a WindowEventHandler, which
 * turns them into calls on the dispatcher, the application, the window and the director.
 */
#include "app/DesktopShell.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/AppFactory.h"
#include "app/Driver.h"
#include "app/EngineTarget.h"
#include "app/FramePacer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/DesktopWindow.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

namespace app {

namespace {

/// The game's name, the window's title.
constexpr const char* kWindowTitle = "Yulox";
/// The window's icon, an asset.
constexpr const char* kWindowIcon = "icon.png";
/// What a player without a display reads, then the program ends.
constexpr const char* kNoDisplayMessage =
    "yulox: no display to open the game's window on (no X11 or Wayland); "
    "run it without one with --headless --script FILE\n";

/// The player's loop: real time, at most one frame per animation interval.
void runFrameLoop(engine::DesktopWindow& window, WindowEventHandler& handler) {
  engine::Director& director = engine::Director::getInstance();
  double last = engine::DesktopWindow::now();
  while (!director.isEnded()) {
    window.pollEvents(std::ref(handler));
    // A close event ends the director during the poll, so this second test keeps an ended game
    // from stepping one more frame.
    if (director.isEnded()) break;
    if (!director.isAnimating()) {
      window.waitForEvent(0.1f);
      // Moving the clock along while the loop is stopped keeps the time spent in the background
      // out of the next frame's dt.
      last = engine::DesktopWindow::now();
      continue;
    }
    const double now = engine::DesktopWindow::now();
    const double interval = static_cast<double>(director.getAnimationInterval());
    if (now - last < interval) {
      // Sleeps only for what is left (10 ms into a 16.7 ms interval, about 6.7 ms), then goes
      // round again, so events are polled and the time is measured afresh before a step.
      engine::DesktopWindow::sleep(interval - (now - last));
      continue;
    }
    // After a stall of 2 s the step is 0.25 s; the other 1.75 s are dropped, because last still
    // moves up to now.
    const float dt = std::min(static_cast<float>(now - last), kMaxFrameTime);
    last = now;
    director.mainLoopStep(dt);
  }
}

}  // namespace

void setUpScreen(engine::Size pixels, engine::Renderer& renderer) {
  engine::Director& director = engine::Director::getInstance();
  director.setFrameSize(pixels);
  director.setRenderer(&renderer);
  director.setVisibleAspectRange(kPortraitAspects);
}

WindowEventHandler::WindowEventHandler(WindowControls window, engine::Application& application)
    : window_(std::move(window)), application_(application) {}

void WindowEventHandler::operator()(const engine::WindowEvent& event) {
  engine::Director& director = engine::Director::getInstance();
  engine::EventDispatcher& events = director.getEventDispatcher();
  using Kind = engine::WindowEvent::Kind;
  switch (event.kind) {
    case Kind::TouchBegan:
      // A touch that begins on a bar gives no point and does not set touchOn_, so its moves and
      // end are ignored too. Once a touch is on, moves skip this test, and a drag that leaves the
      // picture is still reported.
      if (const std::optional<engine::Vec2> point = director.getViewport().touchPointAt(event.location)) {
        touchOn_ = true;
        events.dispatchTouchBegan(*point);
      }
      break;
    case Kind::TouchMoved:
      if (touchOn_) events.dispatchTouchMoved(director.getViewport().toDesign(event.location));
      break;
    case Kind::TouchEnded:
      if (touchOn_) events.dispatchTouchEnded(director.getViewport().toDesign(event.location));
      touchOn_ = false;
      break;
    case Kind::KeyPressed:
      events.dispatchKeyPressed(event.key);
      break;
    case Kind::KeyReleased:
      events.dispatchKeyReleased(event.key);
      break;
    case Kind::Scrolled:
      if (const std::optional<engine::Vec2> point = director.getViewport().touchPointAt(event.location)) {
        events.dispatchScroll(*point, event.notches);
      }
      break;
    case Kind::ToggleFullscreen:
      window_.toggleFullscreen();
      break;
    case Kind::FocusLost:
      // The flag turns repeated focus losses into one background call, and lets a gain through
      // only after a loss.
      if (!inBackground_) application_.applicationDidEnterBackground();
      inBackground_ = true;
      break;
    case Kind::FocusGained:
      if (inBackground_) application_.applicationWillEnterForeground();
      inBackground_ = false;
      break;
    case Kind::Resized:
      director.setFrameSize(window_.drawableSize());
      break;
    case Kind::Close:
      director.end();
      break;
  }
}

int runDesktop(const Options& options, ScriptedHost* host, const ApplicationFactory& factory) {
  std::optional<engine::Size> size;
  if (options.size)
    size = engine::Size(static_cast<float>(options.size->width), static_cast<float>(options.size->height));
  if (!engine::DesktopWindow::hasDisplay()) {
    std::fputs(kNoDisplayMessage, stderr);
    return 1;
  }
  std::unique_ptr<engine::DesktopWindow> window = engine::DesktopWindow::open(kWindowTitle, size);
  if (!window) return 1;
  (void)window->setIcon(
      engine::FileUtils::instance().fullPathForFilename(kWindowIcon));  // says why it failed
  setUpScreen(window->getDrawableSize(), window->getRenderer());

  // Stays 1 when the launch fails; a script's own result replaces the 0 set below.
  int status = 1;
  // Scoped to this if, so the application is destroyed before shutDownEngine runs, while the
  // window and its renderer still exist.
  if (const std::unique_ptr<engine::Application> application = launchApplication(factory)) {
    status = 0;
    WindowEventHandler handler(
        {[&] { window->toggleFullscreen(); }, [&] { return window->getDrawableSize(); }}, *application);
    if (options.scriptPath) {
      // The script drives the window: fixed frames, each drawn, events polled after each.
      FramePacer pacer(std::chrono::microseconds(1000000 / Driver::kFramesPerSecond));
      EngineTarget target(window->getRenderer(), host, [&] {
        window->pollEvents(std::ref(handler));
        if (options.realTime) pacer.wait();
      });
      Driver driver(target, std::cout, std::cerr);
      status = driver.runFile(*options.scriptPath);
    } else {
      runFrameLoop(*window, handler);
    }
  }
  shutDownEngine();
  return status;
}

}  // namespace app
