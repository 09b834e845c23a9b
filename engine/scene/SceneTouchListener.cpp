/*
 * Wraps a set of location handlers in a swallowing one-touch listener and registers it with the
 * director's event dispatcher; a set listener_ marks a registration that detach still has to undo.
 */
#include "engine/scene/SceneTouchListener.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

namespace engine {

void SceneTouchListener::attach(Node* node, Handlers handlers) {
  detach();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The wrappers call their handlers without checking them, so each of the four must be set.
  listener->onTouchBegan = [began = std::move(handlers.began)](const Touch& touch) {
    return began(touch.getLocation());
  };
  listener->onTouchMoved = [moved = std::move(handlers.moved)](const Touch& touch) {
    moved(touch.getLocation());
  };
  listener->onTouchEnded = [ended = std::move(handlers.ended)](const Touch& touch) {
    ended(touch.getLocation());
  };
  listener->onTouchCancelled = [cancelled = std::move(handlers.cancelled)](const Touch& touch) {
    cancelled(touch.getLocation());
  };
  Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  listener_ = listener;
}

void SceneTouchListener::detach() {
  // Makes repeated calls harmless: attach, the owner and the destructor may each call this.
  if (!listener_) return;
  Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
  listener_.reset();
}

}  // namespace engine
