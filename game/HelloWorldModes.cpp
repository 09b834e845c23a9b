// Centre hit, death and the expansion step of the game scene.
#include "game/HelloWorld.h"

void HelloWorld::ballHitCenter(engine::Node* /*ball*/) {}

void HelloWorld::playerDie() {}

void HelloWorld::nextExpandRing() {}
