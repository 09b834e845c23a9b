// The HUD (back and skip buttons), the start button on the centre target and
// the tutorial bands of the game scene.
#include "game/HelloWorld.h"

void HelloWorld::createHud() {}

void HelloWorld::createTitleState() {}

void HelloWorld::topMenuLeftPressed() {}

void HelloWorld::topMenuRightPressed() {}

void HelloWorld::createTutText() {}
