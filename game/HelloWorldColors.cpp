// The colours of the game scene: the background and the repaint of the
// interface for the current scheme.
#include "game/HelloWorld.h"

void HelloWorld::updateClearColor() {}

void HelloWorld::updateAllColors() {}
