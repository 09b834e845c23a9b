// Shatter particles of the game scene: the segment shard pool, the ball
// shards (killBallAt), the stage-clear burst and the screen shake.
#include "game/Ball.h"
#include "game/HelloWorld.h"

void HelloWorld::createParticlePool() {}

engine::Sprite* HelloWorld::getNextAviableParticle() {
  return nullptr;
}

void HelloWorld::spawnParticlesAt(engine::Vec2 /*position*/, engine::Vec2 /*direction*/,
                                  engine::Color3B /*color*/) {}

void HelloWorld::killBallAt(Ball* ball) {
  ball->stopAllActions();
  ball->removeFromParent();
}

void HelloWorld::updateParticlesMovement(engine::Node* /*shard*/) {}

void HelloWorld::stageClearBurst(engine::Node* node) {
  node->removeFromParent();
}
