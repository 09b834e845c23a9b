#include "app/AppDelegate.h"

#include <cstdio>

#include "app/GameSceneFields.h"
#include "app/HelperScene.h"
#include "app/TitleSceneFields.h"
#include "common/PlayerOptions.h"
#include "common/SceneFactory.h"
#include "engine/action/Actions.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/ErrorBox.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/DesktopWindow.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Label.h"
#include "game/HelloWorld.h"
#include "menu/TitleMenu.h"

namespace {

/// The boot scene's label: font and point size.
constexpr const char* kLoadingFont = kGameFont;
constexpr float kLoadingFontSize = 72.0f;
/// Seconds between two tries to write the values the store kept.
constexpr float kStoreRetryInterval = 0.25f;

/// The desktop keys of the two options: C colour patterns, R reduced motion,
/// on any page and in play; the options page's switches follow.
void toggleOptionForKey(engine::KeyCode key) {
  PlayerOptions& options = PlayerOptions::current();
  if (key == engine::KeyCode::C) {
    options.setColourPatterns(!options.colourPatterns());
    if (currentScene != nullptr) currentScene->followPatternOption();
  } else if (key == engine::KeyCode::R) {
    options.setReducedMotion(!options.reducedMotion());
    if (currentScene != nullptr) currentScene->followMotionOption();
  } else {
    return;
  }
  if (currentTitleMenu != nullptr) currentTitleMenu->refreshOptionSwitches();
}

bool startFailed = false;  // set by failStart, for the program's exit status; a new application clears it

}  // namespace

AppDelegate::AppDelegate() {
  startFailed = false;
  // The two scenes start each other through this seam.
  SceneFactory::registerScenes(&HelloWorld::createScene, &TitleMenu::createScene);
  HelperScene::registerSceneFields();
  registerTitleSceneFields();
  registerGameSceneFields();
}

AppDelegate::~AppDelegate() {
  engine::AudioEngine::end();
  if (ownView) {
    engine::Director& director = engine::Director::getInstance();
    if (director.getRenderer() == &ownView->getRenderer()) director.setRenderer(nullptr);
  }
}

bool AppDelegate::hasStartFailed() {
  return startFailed;
}

void AppDelegate::failStart(const std::string& message) {
  std::fprintf(stderr, "yulox: %s\n", message.c_str());
  (void)engine::showErrorBox("Yulox", message);
  startFailed = true;
  engine::Director::getInstance().end();
}

void AppDelegate::initGLContextAttrs() {
  engine::ContextAttributes attributes;
  attributes.redBits = 8;
  attributes.greenBits = 8;
  attributes.blueBits = 8;
  attributes.alphaBits = 8;
  attributes.depthBits = 24;
  attributes.stencilBits = 8;
  attributes.multisamplingCount = 0;
  setContextAttributes(attributes);
}

bool AppDelegate::applicationDidFinishLaunching() {
  ensureView();
  engine::Director& director = engine::Director::getInstance();
  director.setDisplayStats(false);
  director.setAnimationInterval(kAnimationInterval);
  director.setDesignResolutionSize(kDesignResolution.width, kDesignResolution.height);
  const engine::Size visible = director.getVisibleSize();

  HelperScene* boot = HelperScene::create();
  // Polls until checkNetState stops it on its first call.
  boot->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::DelayTime::create(HelperScene::kPollInterval),
                                engine::CallFunc::create([boot] { boot->checkNetState(); })})));
  engine::Label* loading = engine::Label::createWithTTF("Loading...", kLoadingFont, kLoadingFontSize);
  // At half the visible size; the visible origin is not added.
  loading->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  boot->addChild(loading);
  director.runWithScene(boot);
  engine::EventListenerKeyboard* optionKeys = engine::EventListenerKeyboard::create();
  optionKeys->onKeyPressed = [](engine::KeyCode key) { toggleOptionForKey(key); };
  director.getEventDispatcher().addEventListenerWithFixedPriority(optionKeys, 1);
  // Values the store could not write yet (another process holds its file)
  // are written from the frame loop as soon as it is free, never waiting.
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  director.getScheduler().schedule(
      &store, "store.retry", [&store](float) { (void)store.retryPending(); }, kStoreRetryInterval,
      engine::Scheduler::kRepeatForever, 0.0f, false);
  return true;
}

void AppDelegate::ensureView() {
  engine::Director& director = engine::Director::getInstance();
  if (director.getRenderer() != nullptr) return;
  ownView = engine::DesktopWindow::open(kViewName, std::nullopt);
  if (!ownView) return;  // no display: the game runs on without drawing
  director.setRenderer(&ownView->getRenderer());
  director.setFrameSize(ownView->getDrawableSize());
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance().stopAnimation();
  engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance().startAnimation();
  engine::AudioEngine::resumeAll();
  // Play does not resume under the player's thumb: the game waits for a tap.
  if (currentScene != nullptr) currentScene->pauseUntilTap();
}
