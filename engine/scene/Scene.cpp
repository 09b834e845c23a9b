/*
 * Sets up a root node that copies the director's visible size once, so later changes don't reach
 * it.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

Scene* Scene::create() {
  return createAutoreleased<Scene>();
}

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::getInstance().getVisibleSize());
  return true;
}

}  // namespace engine
