// Stage cleared, game over and continue: the "STAGE CLEARED" band, the
// game-over box and its buttons, and the start of the next map.
#include "game/HelloWorld.h"

void HelloWorld::createStageClearedBand() {}

void HelloWorld::createGameOverBox() {}

void HelloWorld::stageCleared() {}

void HelloWorld::menuButtonPlayPressed() {}

void HelloWorld::setGameOver(bool /*show*/) {}

void HelloWorld::gameOverButton1Pressed() {}

void HelloWorld::gameOverButton2Pressed() {}
