/*
 * Asks the director afresh on every call; nothing is cached here.
 */
#include "common/Screen.h"

#include "engine/runtime/Director.h"

engine::Size visibleSize() {
  return engine::Director::getInstance().getVisibleSize();
}

engine::Vec2 visibleOrigin() {
  return engine::Director::getInstance().getVisibleOrigin();
}
