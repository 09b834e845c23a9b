// The rating box of the game scene: the count of cleared maps, the box and
// its two buttons.
#include "game/HelloWorld.h"

void HelloWorld::levelEndRatingBox(bool /*count*/) {}

void HelloWorld::createRatingBox() {}
