#include "app/AppFactory.h"

#include <cstdio>

#include "engine/platform/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

class EmptyApplication final : public engine::Application {
public:
  void initGLContextAttrs() override {}

  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::getInstance();
    director.setDesignResolutionSize(engine::kDesignWidth, 1706.0f);
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return false;
    scene->setName("empty");
    director.runWithScene(scene);
    return true;
  }

  void applicationDidEnterBackground() override {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::pauseAll();
  }

  void applicationWillEnterForeground() override {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::resumeAll();
  }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<EmptyApplication>(); }

std::unique_ptr<engine::Application> launchApplication(const ApplicationFactory& factory) {
  std::unique_ptr<engine::Application> application = factory();
  application->initGLContextAttrs();
  if (!application->applicationDidFinishLaunching()) {
    std::fprintf(stderr, "yulox: the game did not start\n");
    return nullptr;
  }
  return application;
}

}  // namespace app
