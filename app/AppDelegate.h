#pragma once

#include <memory>
#include <string>

#include "common/Screen.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/Application.h"

namespace engine {
class DesktopWindow;
}

/// The game's application object: the program drives it through the app's
/// lifecycle. It fixes the drawing surface and starts the boot scene
/// (`HelperScene`), which loads the shared resources and opens the title scene.
/// In the background the frame loop stops and the audio pauses; in the
/// foreground both come back. Destroying it shuts the audio down.
///
/// It keeps no game state: what it sets lives in the engine. Constructing it
/// also registers the driver's state fields of the boot and title scenes.
class AppDelegate final : public engine::Application {
public:
  /// Design resolution (points, portrait); only the width is fixed, the
  /// visible height follows the screen's aspect ratio.
  static constexpr engine::Size kDesignResolution{kDesignWidth, kDesignHeight};
  /// Name of the view the application makes when the host made none.
  static constexpr const char* kViewName = "YuloxC3172";
  /// Seconds per frame: 60 frames a second.
  static constexpr float kAnimationInterval = 1.0f / 60.0f;

  AppDelegate();
  /// Shuts the audio engine down (every sound released); lets go of its own
  /// view, if it made one.
  ~AppDelegate() override;

  /// True once the start-up has failed (the level file is missing or
  /// broken): the main loop has ended and the program must exit non-zero.
  [[nodiscard]] static bool hasStartFailed();
  /// Ends the start-up for good: `message` as one "yulox:" line on standard
  /// error and in an error box when a window is open; the main loop ends.
  static void failStart(const std::string& message);

  // --- hooks -------------------------------------------------------------------
  /// Red, green, blue, alpha 8 bits each, depth 24, stencil 8, no multisampling.
  void initGLContextAttrs() override;
  /// The launch sequence; always true.
  bool applicationDidFinishLaunching() override;
  /// Stops the frame loop, then pauses all audio.
  void applicationDidEnterBackground() override;
  /// Restarts the frame loop, then resumes all audio.
  void applicationWillEnterForeground() override;

private:
  /// Installs a view of its own when the host made none.
  void ensureView();

  std::unique_ptr<engine::DesktopWindow> ownView;  // the view made here; null when the host made it
};
