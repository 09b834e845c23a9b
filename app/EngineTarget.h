#pragma once

#include <functional>

#include "app/Driver.h"

class ScriptedHost;

namespace engine {
class Renderer;
}  // namespace engine

namespace app {

/// The driver's target in the program: the director's frame loop, its event
/// dispatcher, the renderer for screenshots and the scripted host.
class EngineTarget final : public DriverTarget {
public:
  /// `renderer` and `host` are not owned (`host` may be null: then no host
  /// answers can be set). `afterFrame` runs after each frame (a window
  /// polls its events there); it may be empty.
  EngineTarget(engine::Renderer& renderer, ScriptedHost* host, std::function<void()> afterFrame = {});

  void runFrame(float dt) override;
  [[nodiscard]] bool isMainLoopRunning() const override;
  void endMainLoop() override;
  void touchDown(engine::Vec2 location) override;
  void touchMove(engine::Vec2 location) override;
  void touchUp(engine::Vec2 location) override;
  void pressKey(engine::KeyCode key) override;
  [[nodiscard]] engine::Viewport getViewport() const override;
  [[nodiscard]] bool saveScreenshot(const std::string& path) override;
  [[nodiscard]] std::string getSceneName() const override;
  void describeScene(JsonWriter& json) const override;
  [[nodiscard]] bool setHostAnswer(const std::string& name, const std::string& value) override;
  /// See `playLevelSlot`.
  [[nodiscard]] std::string play(int category, int position) override;
  /// As the desktop shell does: the application's background and foreground
  /// handlers, each only on a change.
  void setFocus(bool focused) override;

private:
  engine::Renderer& renderer_;
  ScriptedHost* host_;  // not owned; may be null
  std::function<void()> afterFrame_;
  bool inBackground_ = false;  // the last focus change was a loss
};

/// Ends the main loop, takes the running scene off the stage, clears the
/// director (before its renderer goes) and ends the audio.
void shutDownEngine();

}  // namespace app
