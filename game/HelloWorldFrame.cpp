// The game scene's frame step: what happens in every frame of play.
#include "game/HelloWorld.h"

void HelloWorld::startFrameStep() {
  schedule([this](float dt) { ballListUpdater(dt); }, 0.0f, "ballListUpdater");
}

// Fires the requested shot, then moves every flying ball once, in child
// order, also when a ball before it leaves ballsNode during its move. A
// colour map whose last ball has gone without a clear is lost, as by a death.
void HelloWorld::ballListUpdater(float dt) {
  if (leaving) return;  // the scene fades out to the title: nothing more happens in it
  if (paused) return;   // "tap to continue": no frame of play until the tap
  if (shotRequested) {
    shotBall();
    shotRequested = false;
  }
  std::size_t i = 0;
  while (i < ballsNode->getChildrenCount()) {
    if (!moveBall(ballsNode->getChildren()[i], dt)) {
      ++i;
    }
  }
  if (columnSpent()) dieBecause(kFailNoBallsLeft, nullptr);
}
