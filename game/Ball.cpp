// The ball: its sprite and its two fields.
#include "game/Ball.h"

Ball* Ball::createBall() {
  return engine::createAutoreleased<Ball>();
}

bool Ball::init() {
  if (!initWithSpriteFrameName("bullet.png") || !Sprite::init()) {
    return false;
  }
  setTag(kTag);
  return true;
}
