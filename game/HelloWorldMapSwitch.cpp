// The game scene's map switch, its frame step, its polls of the host and the
// drifting background pentagons.
#include "game/HelloWorld.h"

void HelloWorld::loadMap(int /*index*/, bool /*force*/) {}

void HelloWorld::ballListUpdater(float /*dt*/) {}

void HelloWorld::updateBannerHeight(float /*dt*/) {}

void HelloWorld::updateCloseStatus(float /*dt*/) {}

void HelloWorld::update5Eck(engine::Node* /*pentagon*/) {}
