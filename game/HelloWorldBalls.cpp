// The ball feed and flight of the game scene: the next ball, the shot, the
// move of one flying ball per frame and the go-round ball's return.
#include "game/Ball.h"
#include "game/HelloWorld.h"

Ball* HelloWorld::getNextBall() {
  return nullptr;
}

void HelloWorld::shotBall() {}

bool HelloWorld::moveBall(engine::Node* /*ball*/, float /*dt*/) {
  return false;
}
