#pragma once

namespace engine {

/// The drawing surface the application asks for before it is created.
struct ContextAttributes {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

/// The game's application object, driven by the program through the app's
/// lifecycle. Constructing one installs it as the process's application;
/// destroying it uninstalls it. At most one exists at a time.
class Application {
public:
  /// The installed application, or nullptr.
  static Application* getInstance();

  /// The context attributes last requested with `setContextAttributes`
  /// (defaults until then).
  [[nodiscard]] static ContextAttributes getContextAttributes();
  /// Called by `initGLContextAttrs` implementations.
  static void setContextAttributes(const ContextAttributes& attributes);

  /// Before the drawing context is created: request its attributes.
  virtual void initGLContextAttrs() = 0;
  /// Once, when the app has finished launching; false aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  /// The app went to the background (the window lost focus or was hidden).
  virtual void applicationDidEnterBackground() = 0;
  /// The app came back to the foreground.
  virtual void applicationWillEnterForeground() = 0;

  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

protected:
  Application();
};

}  // namespace engine
