/*
 * Sets up plain and coloured layers: constructors just store what init needs, and init applies it
 * through the node setters once the base init has succeeded.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"

namespace engine {

// --- Layer -------------------------------------------------------------------

Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::getInstance().getVisibleSize());
  return true;
}

// --- LayerColor --------------------------------------------------------------

LayerColor* LayerColor::create(Color4B color) {
  return createAutoreleased<LayerColor>(color, Director::getInstance().getVisibleSize());
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
  return createAutoreleased<LayerColor>(color, Size{width, height});
}

LayerColor::LayerColor(Color4B color, Size size) : initialColor_(color), initialSize_(size) {}

bool LayerColor::init() {
  if (!Layer::init()) return false;
  // The colour splits in two: {255, 0, 0, 128} gives red as the node colour and 128 as its
  // opacity.
  setColor(initialColor_.rgb());
  setOpacity(initialColor_.a);
  // Must follow Layer::init, which has set the visible size.
  setContentSize(initialSize_);
  return true;
}

}  // namespace engine
