/*
 * Opens one SDL window with its renderer and turns SDL's event queue into WindowEvents whose
 * positions are drawable pixels. Success in hasDisplay leaves SDL's video initialised and notes
 * that in probedVideoKept; open then takes the initialisation over instead of making a second, and
 * the destructor gives it back. pollEvents reports the left mouse button as a touch, with
 * mouseDown_ remembering between calls whether one is on. A caller can wait with waitForEvent and
 * then drain the queue with pollEvents.
 */
#include "engine/runtime/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

using Kind = WindowEvent::Kind;

/// `value` in whole screen points, at least 1.
int toPoints(float value) {
  // The cast truncates, so the added half rounds to the nearest point: 607.5 gives 608. A value
  // such as 0.2 would give 0 and is raised to 1.
  return std::max(1, static_cast<int>(value + 0.5f));
}

// Several keys may share a code, so Escape and Backspace held together give two Back presses and
// two releases. Unknown tells keyEvent to drop the key.
KeyCode keyCode(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_m:
      return KeyCode::M;
    case SDLK_c:
      return KeyCode::C;
    case SDLK_r:
      return KeyCode::R;
    default:
      return KeyCode::Unknown;
  }
}

/// A key the game knows, or F11; auto-repeats of a held key are dropped.
std::optional<WindowEvent> keyEvent(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  if (down && key.repeat != 0) return std::nullopt;
  if (key.keysym.sym == SDLK_F11) {
    if (!down) return std::nullopt;
    return WindowEvent{Kind::ToggleFullscreen, {}, KeyCode::Unknown};
  }
  const KeyCode code = keyCode(key.keysym.sym);
  if (code == KeyCode::Unknown) return std::nullopt;
  return WindowEvent{down ? Kind::KeyPressed : Kind::KeyReleased, {}, code};
}

// Losing focus and being minimised both come out as FocusLost, so one minimise may deliver it
// twice; a handler must take repeats.
std::optional<Kind> windowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      return Kind::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return Kind::FocusGained;
    // SDL sends this for every change of size and may follow it with SDL_WINDOWEVENT_RESIZED;
    // mapping this one alone reports each change once.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Kind::Resized;
    case SDL_WINDOWEVENT_CLOSE:
      return Kind::Close;
    default:
      return std::nullopt;
  }
}

/// SDL's drivers that show nothing; SDL falls back to them without a display.
bool isInvisibleDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

/// The environment variable `name`, or "" when it is not set.
std::string_view environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

/// True while hasDisplay's video initialisation is kept for the next open:
/// bringing SDL's video driver up connects to the display and queries it,
/// which costs as much again when done twice.
bool probedVideoKept = false;

}  // namespace

bool DesktopWindow::hasDisplay() {
  if (probedVideoKept) {  // probe again from scratch: the environment may have changed
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    probedVideoKept = false;
  }
  const std::string_view requested = environment("SDL_VIDEODRIVER");
  // Without any of these SDL would only probe and fall back to its offscreen
  // driver (and the Wayland library would complain on standard error).
  if (requested.empty() && environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())
    return false;
  // SDL counts the initialisations of a subsystem. From here on the count is either kept through
  // probedVideoKept or given back below.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current != nullptr ? current : "";
  // A search rather than a comparison, because SDL_VIDEODRIVER may list several drivers:
  // "x11,dummy" accepts the driver dummy. With only DISPLAY set, a fall back to offscreen gives
  // false.
  const bool shows =
      !driver.empty() && (!isInvisibleDriver(driver) || requested.find(driver) != std::string_view::npos);
  if (shows) {
    probedVideoKept = true;
  } else {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return shows;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, std::optional<Size> size) {
  if (probedVideoKept) {
    probedVideoKept = false;  // the window takes over the probe's initialisation
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window: no display: %s\n", SDL_GetError());
    return nullptr;
  }
  if (!size) {
    SDL_Rect usable{0, 0, 540, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      std::fprintf(stderr, "window: display size unknown (%s); using 540x960\n", SDL_GetError());
    }
    size = fittedSize({static_cast<float>(usable.w), static_cast<float>(usable.h)});
  }
  // The size is in points; SDL_WINDOW_ALLOW_HIGHDPI lets the drawable have more pixels than that,
  // which is why mouse positions need windowToPixels.
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, toPoints(size->width),
                       toPoints(size->height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::fprintf(stderr, "window: cannot open a window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createForWindow(window);
  // No DesktopWindow owns the window yet, so its destructor cannot clean up: this path destroys
  // the window and gives the video initialisation back itself.
  if (!renderer) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, std::move(renderer)));
}

DesktopWindow::DesktopWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

DesktopWindow::~DesktopWindow() {
  renderer_.reset();  // before its window
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size DesktopWindow::getDrawableSize() const {
  int w = 0;
  int h = 0;
  // Asked of SDL on each call, so a resize shows before the next frame; the renderer's own size
  // serves only when the query fails.
  if (SDL_GetRendererOutputSize(renderer_->getSdlRenderer(), &w, &h) != 0) return renderer_->getPixelSize();
  return {static_cast<float>(w), static_cast<float>(h)};
}

Size DesktopWindow::getWindowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::pollEvents(const std::function<void(const WindowEvent&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    std::optional<Kind> kind;
    Vec2 location;
    float notches = 0.0f;
    switch (event.type) {
      case SDL_QUIT:
        kind = Kind::Close;
        break;
      case SDL_WINDOWEVENT:
        kind = windowEvent(event.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Keys carry a code the shared call below cannot, so they go to the handler here and
        // `kind` stays empty.
        if (const std::optional<WindowEvent> key = keyEvent(event.key)) handler(*key);
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        kind = Kind::Scrolled;
        // With natural scrolling SDL reports the opposite sign and says so: -1 flipped becomes 1,
        // so positive keeps meaning away from the player. preciseY also carries parts of a notch.
        notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        location =
            windowToPixels({static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)},
                           getWindowSize(), getDrawableSize());
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        if (event.type == SDL_MOUSEBUTTONUP && !mouseDown_) break;  // pressed outside the window
        mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
        kind = mouseDown_ ? Kind::TouchBegan : Kind::TouchEnded;
        location = windowToPixels({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                                  getWindowSize(), getDrawableSize());
        break;
      case SDL_MOUSEMOTION:
        if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
        kind = Kind::TouchMoved;
        location = windowToPixels({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                                  getWindowSize(), getDrawableSize());
        break;
#ifdef __EMSCRIPTEN__
      // A phone's browser: the first finger on the canvas is the touch (the
      // mouse events the browser makes from it are skipped above).
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const bool down = event.type == SDL_FINGERDOWN;
        // One finger owns the touch. With finger 7 down, a press by 9 and its later moves are
        // ignored; once 7 lifts, 9 stays ignored until it is pressed anew.
        if (down ? fingerDown_ : (!fingerDown_ || event.tfinger.fingerId != finger_)) break;
        if (down) finger_ = event.tfinger.fingerId;
        if (event.type != SDL_FINGERMOTION) fingerDown_ = down;
        kind =
            event.type == SDL_FINGERMOTION ? Kind::TouchMoved : (down ? Kind::TouchBegan : Kind::TouchEnded);
        const Size drawable = getDrawableSize();
        // SDL gives finger positions as fractions of the window, so 0.5 across a 1080-pixel
        // drawable is 540 and windowToPixels is not needed.
        location = {event.tfinger.x * drawable.width, event.tfinger.y * drawable.height};
        break;
      }
#endif
      default:
        break;
    }
    if (kind) handler(WindowEvent{*kind, location, KeyCode::Unknown, notches});
  }
}

void DesktopWindow::waitForEvent(float seconds) const {
  // A null event leaves what arrived in the queue for pollEvents. The time is cut to whole
  // milliseconds, so 0.0005 s does not wait at all.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0f));
}

void DesktopWindow::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
    std::fprintf(stderr, "window: cannot change full screen: %s\n", SDL_GetError());
  }
}

bool DesktopWindow::setIcon(const std::string& path) {
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (icon == nullptr) {
    std::fprintf(stderr, "window: cannot read the icon '%s': %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  // SDL_SetWindowIcon makes its own copy, so the surface can go at once.
  SDL_FreeSurface(icon);
  return true;
}

double DesktopWindow::now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopWindow::sleep(double seconds) {
  // The guard keeps negative values from the unsigned cast. Parts of a millisecond are cut: 0.0167
  // s asks for 16.
  if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

Vec2 DesktopWindow::windowToPixels(Vec2 windowPoint, Size windowSize, Size drawableSize) {
  // A window without area would divide by zero; the answer is then the origin.
  if (windowSize.width <= 0.0f || windowSize.height <= 0.0f) return {};
  return {windowPoint.x * drawableSize.width / windowSize.width,
          windowPoint.y * drawableSize.height / windowSize.height};
}

// A 1920 x 1040 area gives height 936 and width 526.5, so 526 x 936. A 400 x 1000 area gives
// 506.25 x 900, too wide, so the width drops to 400 and the height follows: 711.
Size DesktopWindow::fittedSize(Size usable) {
  float height = usable.height * 0.9f;
  float width = height * 9.0f / 16.0f;
  if (width > usable.width) {
    width = usable.width;
    height = width * 16.0f / 9.0f;
  }
  return {std::floor(width), std::floor(height)};
}

}  // namespace engine
