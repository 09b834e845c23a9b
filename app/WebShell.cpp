#include "app/WebShell.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/DesktopShell.h"
#include "app/Driver.h"
#include "app/EngineTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/DesktopWindow.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

/// Links the runtime's helpers SDL's audio uses (web/library.js).
extern "C" void yulox_web_audio_helpers();

namespace app {

namespace {

/// What lives as long as the page: the loop runs after `runWeb` returned.
struct WebGame {
  std::unique_ptr<engine::DesktopWindow> window;
  std::unique_ptr<engine::Application> application;
  std::unique_ptr<WindowEventHandler> handler;
  ScriptedHost* host = nullptr;  // the scripted host of a script run, else null
  double last = 0.0;             // the clock at the previous frame
};

WebGame* game = nullptr;  // the one running game, never freed (the page ends it)

/// The page has no window focus of its own to lose: visibility is the background.
void handleEvent(const engine::WindowEvent& event) {
  using Kind = engine::WindowEvent::Kind;
  if (event.kind == Kind::FocusLost || event.kind == Kind::FocusGained) return;
  (*game->handler)(event);
}

void frame() {
  engine::Director& director = engine::Director::getInstance();
  game->window->pollEvents(handleEvent);
  const double now = engine::DesktopWindow::now();
  if (director.isEnded()) {
    emscripten_cancel_main_loop();
    shutDownEngine();
    return;
  }
  const float dt = std::min(static_cast<float>(now - game->last), kMaxFrameTime);
  game->last = now;
  if (director.isAnimating()) director.mainLoopStep(dt);
}

EM_BOOL visibilityChanged(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* /*data*/) {
  using Kind = engine::WindowEvent::Kind;
  (*game->handler)(engine::WindowEvent{event->hidden ? Kind::FocusLost : Kind::FocusGained, {}});
  game->last = engine::DesktopWindow::now();  // the hidden time is no frame step
  return EM_FALSE;
}

}  // namespace

int runScript(std::istream& commands) {
  EngineTarget target(game->window->getRenderer(), game->host, [] { game->window->pollEvents(handleEvent); });
  Driver driver(target, std::cout, std::cerr);
  const int status = driver.run(commands);
  std::cout << "script: exit " << status << std::endl;
  game->last = engine::DesktopWindow::now();
  return status;
}

int runWeb(const Options& options, ScriptedHost* host, const ApplicationFactory& factory) {
  yulox_web_audio_helpers();
  game = new WebGame;
  // The window is the canvas at the size the page gives it: its shape at
  // launch is the picture's shape, as the desktop window's is.
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  std::optional<engine::Size> size;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssWidth >= 1.0 && cssHeight >= 1.0) {
    size = engine::Size(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
  }
  game->window = engine::DesktopWindow::open("Yulox", size);
  if (!game->window) return 1;
  setUpScreen(game->window->getDrawableSize(), game->window->getRenderer());
  game->application = launchApplication(factory);
  if (!game->application) return 1;
  game->handler = std::make_unique<WindowEventHandler>(
      WindowEventHandler::WindowControls{[] {}, [] { return game->window->getDrawableSize(); }},
      *game->application);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  game->host = host;
  if (options.scriptPath) {
    std::ifstream script(*options.scriptPath);
    (void)runScript(script);
  }
  game->last = engine::DesktopWindow::now();
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}

void flushWebStorage() {
  EM_ASM({
    if (Module.yuloxFlushStorage) Module.yuloxFlushStorage();
  });
}

}  // namespace app

/// The page's back navigation: the back key, pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void yulox_web_back() {
  if (app::game == nullptr) return;
  engine::Director& director = engine::Director::getInstance();
  director.getEventDispatcher().dispatchKeyPressed(engine::KeyCode::Back);
  director.getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
}

/// The page's driver call: runs `commands` (driver lines) at once, between two
/// frames of the loop; their lines go to the console. 0, or 1 after a
/// "script:" message (also before the game runs).
extern "C" EMSCRIPTEN_KEEPALIVE int yulox_web_run(const char* commands) {
  if (app::game == nullptr || !app::game->handler) return 1;
  std::istringstream script(commands);
  return app::runScript(script);
}
