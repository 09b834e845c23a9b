// The pause that waits: back in the foreground, the field stands still under
// "tap to continue" until a tap, which does not shoot.
#include <cstdint>
#include <functional>

#include "engine/action/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "game/HelloWorld.h"

namespace {

/// The overlay's dim and the point size of its line (x uiScale).
constexpr std::uint8_t kDimOpacity = 150;
constexpr int kPauseFontSize = 72;

/// Runs `visit` on `node` and every node below it except `skip`'s subtree.
void forEachInSubtree(engine::Node* node, const engine::Node* skip,
                      const std::function<void(engine::Node*)>& visit) {
  if (node == skip) return;
  visit(node);
  for (engine::Node* child : node->getChildren()) forEachInSubtree(child, skip, visit);
}

}  // namespace

bool HelloWorld::waitsForAButton() const {
  return gameOverShown || (titleStartItem != nullptr && titleStartItem->isEnabled());
}

void HelloWorld::pauseUntilTap() {
  if (paused || leaving || titleShown || !isRunning() || waitsForAButton()) return;
  paused = true;
  touchDown = false;
  shotRequested = false;

  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  pauseOverlay =
      engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height);
  engine::Label* label =
      engine::Label::createWithTTF("tap to continue", kFont, interfaceFontSize(kPauseFontSize));
  label->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  pauseOverlay->addChild(label);
  addChild(pauseOverlay, kPauseOverlayZ);

  // The overlay is drawn over everything, so its listener is asked first and
  // swallows every touch: neither the field nor a HUD button sees the tap.
  pauseListener = engine::EventListenerTouchOneByOne::create();
  pauseListener->setSwallowTouches(true);
  pauseListener->onTouchBegan = [](const engine::Touch&) { return true; };
  pauseListener->onTouchMoved = [](const engine::Touch&) {};
  pauseListener->onTouchEnded = [this](const engine::Touch&) { resumeFromPause(); };
  pauseListener->onTouchCancelled = [](const engine::Touch&) {};
  engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(pauseListener,
                                                                                              pauseOverlay);
  freezeField(true);
}

void HelloWorld::resumeFromPause() {
  if (!paused) return;
  paused = false;
  removePauseListener();
  freezeField(false);
  pauseOverlay->removeFromParent();
  pauseOverlay = nullptr;
}

void HelloWorld::removePauseListener() {
  if (pauseListener == nullptr) return;
  engine::Director::getInstance().getEventDispatcher().removeEventListener(pauseListener);
  pauseListener = nullptr;
}

// Actions and schedules of every node but the layer's own schedules (the host
// polls go on; the frame step stands still on `paused`) and the overlay.
void HelloWorld::freezeField(bool freeze) {
  engine::Director& director = engine::Director::getInstance();
  engine::ActionManager& actions = director.getActionManager();
  engine::Scheduler& scheduler = director.getScheduler();
  forEachInSubtree(this, pauseOverlay, [&](engine::Node* node) {
    if (freeze) {
      actions.pauseTarget(node);
      if (node != this) scheduler.pauseTarget(node);
    } else {
      actions.resumeTarget(node);
      if (node != this) scheduler.resumeTarget(node);
    }
  });
}
