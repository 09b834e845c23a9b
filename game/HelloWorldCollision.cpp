// Collision and hit resolution of the game scene: the ring test, the line
// test and the resolution of a ring hit.
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"

bool HelloWorld::checkCollisionR(Ball* /*ball*/) {
  return false;
}

bool HelloWorld::checkCollisionWithLineMode(Ball* /*ball*/) {
  return false;
}

void HelloWorld::colided(ShellSegment* /*segment*/, Ball* /*ball*/, engine::Node* /*ring*/, int /*ringIndex*/) {}
