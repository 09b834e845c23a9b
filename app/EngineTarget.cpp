/*
 * Carries out the driver's requests on the running engine. Nearly every method looks up the shared
 * Director at the time of the call, so no scene or dispatcher is kept between calls. Touches and
 * keys go through its event dispatcher, frames through its main loop step. The object's own state
 * is little more than the focus flag, which filters out repeated changes. shutDownEngine() stands
 * apart and takes the engine down in a fixed order.
 */
#include "app/EngineTarget.h"

#include "app/DrawnFields.h"
#include "app/PlayCommand.h"
#include "app/SceneFields.h"
#include "common/ScriptedHost.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

engine::EventDispatcher& events() {
  return engine::Director::getInstance().getEventDispatcher();
}

}  // namespace

EngineTarget::EngineTarget(engine::Renderer& renderer, ScriptedHost* host, std::function<void()> afterFrame)
    : renderer_(renderer), host_(host), afterFrame_(std::move(afterFrame)) {}

void EngineTarget::runFrame(float dt) {
  engine::Director::getInstance().mainLoopStep(dt);
  // Calling an empty std::function throws, hence the test.
  if (afterFrame_) afterFrame_();
}

bool EngineTarget::isMainLoopRunning() const {
  return !engine::Director::getInstance().isEnded();
}

void EngineTarget::endMainLoop() {
  engine::Director::getInstance().end();
}

void EngineTarget::touchDown(engine::Vec2 location) {
  events().dispatchTouchBegan(location);
}

void EngineTarget::touchMove(engine::Vec2 location) {
  events().dispatchTouchMoved(location);
}

void EngineTarget::touchUp(engine::Vec2 location) {
  events().dispatchTouchEnded(location);
}

// Press and release go out back to back with no frame between them, unlike a tap, which holds for
// one frame.
void EngineTarget::pressKey(engine::KeyCode key) {
  events().dispatchKeyPressed(key);
  events().dispatchKeyReleased(key);
}

engine::Viewport EngineTarget::getViewport() const {
  return engine::Director::getInstance().getViewport();
}

bool EngineTarget::saveScreenshot(const std::string& path) {
  engine::Director& director = engine::Director::getInstance();
  if (director.getRunningScene() == nullptr) return false;
  // Frames of a driver run need not draw, so the scene is drawn here, just before the renderer
  // saves the picture.
  director.drawFrame();
  return renderer_.saveScreenshot(path);
}

std::string EngineTarget::getSceneName() const {
  const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
  return scene != nullptr ? scene->getName() : std::string();
}

// Without a running scene nothing is written, and the state line keeps only the driver's own
// fields.
void EngineTarget::describeScene(JsonWriter& json) const {
  if (const engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
    writeSceneFields(*scene, json);
    writeDrawnFields(*scene, json);
  }
}

bool EngineTarget::setHostAnswer(const std::string& name, const std::string& value) {
  // The null test comes first, so a target without a host refuses every answer.
  return host_ != nullptr && host_->set(name, value);
}

std::string EngineTarget::play(int category, int position) {
  return playLevelSlot(category, position);
}

void EngineTarget::setFocus(bool focused) {
  // With inBackground_ false at the start, a first "gained" is no change and returns, while a
  // first "lost" goes on.
  if (focused == !inBackground_) return;
  // Recorded before the application is looked up, so a change counts even when there is no
  // application to tell.
  inBackground_ = !focused;
  engine::Application* application = engine::Application::getInstance();
  if (application == nullptr) return;
  if (focused) {
    application->applicationWillEnterForeground();
  } else {
    application->applicationDidEnterBackground();
  }
}

void shutDownEngine() {
  engine::Director& director = engine::Director::getInstance();
  director.end();
  // One last step after end() takes the running scene off the stage; 0 seconds keep game time from
  // moving.
  director.mainLoopStep(0.0f);
  // Must come before the renderer is taken away, so that the director is cleared while it still
  // has one.
  director.reset();
  director.setRenderer(nullptr);
  engine::AudioEngine::end();
}

}  // namespace app
