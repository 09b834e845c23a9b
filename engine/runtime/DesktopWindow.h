#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/runtime/EventListener.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

/// What the desktop window reports, in the engine's terms.
struct WindowEvent {
  enum class Kind {
    TouchBegan,        // left mouse button pressed
    TouchMoved,        // the mouse moved with the left button held
    TouchEnded,        // left mouse button released
    KeyPressed,        // a key the game knows went down (not its auto-repeat)
    KeyReleased,       // ... and came up
    Scrolled,          // the mouse wheel turned
    ToggleFullscreen,  // F11
    FocusLost,         // the window lost the keyboard focus or was minimised
    FocusGained,
    Resized,  // the drawable size changed
    Close,    // the window was closed
  };
  Kind kind;
  Vec2 location;                   // touches and wheel: drawable pixels, origin top-left, y down
  KeyCode key = KeyCode::Unknown;  // keys: Escape, Backspace and the device back key are Back
  float notches = 0.0f;            // wheel: positive away from the player
};

/// The game's desktop window on SDL: resizable, high-DPI aware, drawn by an
/// SdlRenderer (accelerated with vsync, else software). One at a time.
class DesktopWindow {
public:
  /// Opens a window titled `title`. `size` is in screen points; without it the
  /// window is 9:16, 90 % of the display's usable height. nullptr, with one
  /// "window:" message, when there is no display or no renderer.
  static std::unique_ptr<DesktopWindow> open(const std::string& title, std::optional<Size> size);
  /// True when there is a display to open a window on: X11 or Wayland named
  /// by DISPLAY or WAYLAND_DISPLAY, or a video driver SDL_VIDEODRIVER asks for,
  /// and SDL brings up a driver that shows windows. SDL's offscreen and dummy
  /// drivers count only when SDL_VIDEODRIVER names them. Prints nothing.
  /// When true, SDL's video stays up for the next `open` to use.
  [[nodiscard]] static bool hasDisplay();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  [[nodiscard]] SdlRenderer& getRenderer() const { return *renderer_; }
  /// The drawable size in pixels now (larger than the window's on high-DPI
  /// screens), also between frames, right after a resize.
  [[nodiscard]] Size getDrawableSize() const;
  /// Hands every pending event to `handler`, in order.
  void pollEvents(const std::function<void(const WindowEvent&)>& handler);
  /// Waits up to `seconds` for an event (for a loop that is not animating).
  void waitForEvent(float seconds) const;
  void toggleFullscreen();
  /// Shows the image file at `path` (PNG) as the window's icon; false, with
  /// one "window:" message, when it cannot be read (the window keeps the
  /// system's default).
  bool setIcon(const std::string& path);

  /// A monotonic clock in seconds.
  [[nodiscard]] static double now();
  static void sleep(double seconds);

  /// A mouse position in window points (origin top-left, y down) in drawable
  /// pixels (the same corner and direction; more of them on high-DPI screens).
  [[nodiscard]] static Vec2 windowToPixels(Vec2 windowPoint, Size windowSize, Size drawableSize);
  /// The default window size in points for a display whose usable area is
  /// `usable`: 9:16, 90 % of the usable height, narrowed to fit its width.
  [[nodiscard]] static Size fittedSize(Size usable);

private:
  DesktopWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer);
  [[nodiscard]] Size getWindowSize() const;

  SDL_Window* window_;                     // owned
  std::unique_ptr<SdlRenderer> renderer_;  // draws into window_
  bool mouseDown_ = false;                 // the left button is held (a touch is on)
  bool fingerDown_ = false;                // browser build: a finger is the touch
  std::int64_t finger_ = 0;                // ... that finger's id
};

}  // namespace engine
