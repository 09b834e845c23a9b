// The shard effects of the game scene and its screen shake: segment shards
// from a pool of 100 batched sprites, the shards of a dead ball, the
// stage-clear burst that bounces around the screen, and the shake that
// follows it.
//
// Every random number is a non-negative int from rand(), drawn in a fixed
// order per shard, so a seeded run shatters the same way every time. With
// reduced motion the shards take the same draws but fade where they start,
// neither flying nor turning, and the screen does not shake.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "common/PlayerOptions.h"
#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"

namespace {

constexpr const char* kD128 = "dreieck128.png";
constexpr const char* kR24 = "dreieckRahmen24.png";
constexpr const char* kR32 = "dreieckRahmen32.png";
constexpr const char* kR48 = "dreieckRahmen48.png";
constexpr const char* kR64 = "dreieckRahmen64.png";
constexpr const char* kR96 = "dreieckRahmen96.png";
constexpr const char* kR128 = "dreieckRahmen128.png";

/// The look of a pool sprite, picked by rand() mod 10.
struct PoolShape {
  const char* frame;
  float scale;
};
constexpr std::array<PoolShape, 10> kPoolShapes{{
    {kD128, 0.25f},
    {kR32, 1.0f},
    {kD128, 0.1875f},
    {kR24, 1.0f},
    {kR64, 1.0f},
    {kR32, 1.0f},
    {kR24, 1.0f},
    {kD128, 0.5f},
    {kD128, 0.1875f},
    {kD128, 0.25f},
}};

/// Frames of ball shards (rand() mod 20: the first 20 entries) and burst
/// shards (rand() mod 33: all of them).
constexpr std::array<const char*, 33> kShardFrames{
    kD128, kR24, kR24,  kR24,  kR24,  kR32, kR32, kR32, kR48, kR48, kR64, kR64, kR128, kR96, kR96, kR64, kR48,
    kR32,  kR24, kD128, kD128, kD128, kR24, kR32, kR48, kR64, kR48, kR32, kR24, kR24,  kR32, kR24, kR32,
};
constexpr int kBallShardFrames = 20;
constexpr int kBurstShardFrames = 33;

constexpr int kPoolSize = 100;
constexpr unsigned kPoolCapacity = 29;  // the batch's first allocation; it grows past it
constexpr int kBallShardCount = 9;
constexpr int kBurstShardCount = 30;
/// A bouncing shard moves in steps of this many seconds.
constexpr float kBounceStep = 0.1f;

constexpr const char* kShakeKey = "Shake";
constexpr float kShakeDuration = 0.3f;  // seconds
constexpr float kShakeSpeed = 12.0f;
constexpr float kShakeMagnitude = 6.0f;  // design points
/// Seconds the shake has run. One value for the whole process: there is one
/// game scene at a time.
float shakeElapsed = 0.0f;

/// The player asked for less motion.
bool stillShards() {
  return PlayerOptions::current().reducedMotion();
}

/// rand() mod `modulus`.
int randomBelow(int modulus) {
  return std::rand() % modulus;
}

/// A new sprite of `frame`, or nullptr when the frame is missing (its sheet
/// did not load, which was reported then).
engine::Sprite* shardSprite(const char* frame) {
  return engine::Sprite::createWithSpriteFrameName(frame);
}

/// A new shard of `frame` at `position` in `color`, added to `holder`; nullptr
/// (and nothing added) when the frame is missing.
engine::Sprite* addShard(engine::Node* holder, const char* frame, engine::Vec2 position,
                         engine::Color3B color) {
  engine::Sprite* shard = shardSprite(frame);
  if (shard == nullptr) return nullptr;
  shard->setPosition(position);
  shard->setColor(color);
  holder->addChild(shard);
  return shard;
}

/// The life of a ball or burst shard, 0.475 to 1.465 seconds; one draw.
float shardLifetime() {
  return static_cast<float>(randomBelow(100)) / 100.0f + 0.475f;
}

/// Turns forever by a full turn every `turnTime` seconds, clockwise when
/// `clockwise`.
engine::Action* endlessTurn(float turnTime, bool clockwise) {
  return engine::RepeatForever::create(engine::RotateBy::create(turnTime, clockwise ? 360.0f : -360.0f));
}

/// Fades out over `duration` seconds, eased exponential-out, then removes the node.
engine::Action* fadeAway(float duration) {
  return engine::Sequence::create({engine::EaseExponentialOut::create(engine::FadeTo::create(duration, 0)),
                                   engine::RemoveSelf::create()});
}

/// Lattice noise of the shake at integer `n`, in (-1, 1]. The hashing is done
/// on unsigned 32-bit values: the wrap-around the noise depends on is defined
/// there, and its low 31 bits are those of the signed form.
double latticeNoise(std::uint32_t n) {
  const std::uint32_t h = n ^ (n << 13);
  const std::uint32_t hashed = h * (h * h * 15731u + 789221u) + 1376312589u;
  return 1.0 - static_cast<double>(hashed & 0x7fffffffu) / 1073741824.0;
}

/// Where the shaken layer stands `elapsed` seconds into the shake; draws one
/// random float from the engine.
engine::Vec2 shakeOffset(float elapsed) {
  const float progress = elapsed / kShakeDuration;
  const float random = engine::Random::uniformFloat(-1000.0f, 1000.0f);
  const auto n = static_cast<std::uint32_t>(static_cast<int>(kShakeSpeed * progress + random));
  const double noise1 = latticeNoise(n);
  const double noise2 = latticeNoise(57u * n);
  const float damp = progress < 0.5f ? 1.0f : 1.0f - std::min(2.0f * progress - 1.0f, 1.0f);
  const float reach = kShakeMagnitude * damp;
  return {reach * static_cast<float>(2.0 * noise1 - 1.0), reach * static_cast<float>(2.0 * noise2 - 1.0)};
}

/// One frame of the shake of `layer`: moves it by the noise of the moment and,
/// once the shake has run its time, ends the schedule and puts the layer back.
void shakeStep(engine::Node* layer, float dt) {
  shakeElapsed += dt;
  layer->setPosition(shakeOffset(shakeElapsed));
  if (shakeElapsed >= kShakeDuration) {
    layer->unschedule(kShakeKey);
    shakeElapsed = 0.0f;
    layer->setPosition(0.0f, 0.0f);
  }
}

/// Shakes `layer` every frame for `kShakeDuration` seconds.
void startScreenShake(engine::Node* layer) {
  // A shake cut off by a scene change left its time behind; each shake runs
  // its full length.
  shakeElapsed = 0.0f;
  layer->schedule([layer](float dt) { shakeStep(layer, dt); }, 0.0f, engine::Node::kRepeatForever, 0.0f,
                  kShakeKey);
}

}  // namespace

void HelloWorld::createParticlePool() {
  particleBatch = engine::SpriteBatchNode::create("sheet_particles.png", kPoolCapacity);
  if (particleBatch == nullptr) return;  // no sheet: breaking segments shows no shards
  for (int i = 0; i < kPoolSize; ++i) {
    const PoolShape& shape = kPoolShapes[static_cast<std::size_t>(randomBelow(10))];
    engine::Sprite* sprite = shardSprite(shape.frame);
    if (sprite == nullptr) continue;
    sprite->setScale(shape.scale);
    sprite->setVisible(false);
    particleBatch->addChild(sprite);
  }
  addChild(particleBatch, 1);
}

engine::Sprite* HelloWorld::getNextAviableParticle() {
  if (particleBatch == nullptr) return nullptr;
  for (engine::Node* child : particleBatch->getChildren()) {
    if (!child->isVisible()) return static_cast<engine::Sprite*>(child);
  }
  return nullptr;
}

void HelloWorld::spawnParticlesAt(engine::Vec2 position, engine::Vec2 direction, engine::Color3B color) {
  engine::Sprite* s = getNextAviableParticle();
  if (s == nullptr) return;
  s->setPosition(position);
  const float t = static_cast<float>(randomBelow(40)) / 100.0f + 0.55f;
  const float k = static_cast<float>(randomBelow(30)) / 10.0f + 0.65f;
  s->setOpacity(255);
  const float jx = static_cast<float>(randomBelow(3)) / 10.0f;
  const float jy = static_cast<float>(randomBelow(3)) / 10.0f;
  const float turn = randomBelow(2) == 1 ? 360.0f * k : -360.0f * k;
  if (stillShards()) {
    s->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::CallFunc::create([s] {
                                             s->stopAllActions();
                                             s->setVisible(false);
                                           })}));
    s->runAction(engine::FadeTo::create(t, 0));
    s->setVisible(true);
    s->setColor(color);
    return;
  }
  s->runAction(engine::MoveBy::create(t, {k * 64.0f * (direction.x + jx), k * 64.0f * (direction.y + jy)}));
  // The rotation goes to an absolute angle, so a reused sprite turns from
  // wherever its last flight left it; its end frees the sprite.
  s->runAction(engine::Sequence::create({engine::RotateTo::create(t, turn), engine::CallFunc::create([s] {
                                           s->stopAllActions();
                                           s->setVisible(false);
                                         })}));
  s->runAction(engine::FadeTo::create(t, 0));
  s->setVisible(true);
  s->setColor(color);
}

void HelloWorld::killBallAt(Ball* ball) {
  const engine::Vec2 worldPosition = ball->convertToWorldSpace(ball->getAnchorPointInPoints());
  const engine::Color3B color = currentScheme().ball;
  for (int i = 0; i < kBallShardCount; ++i) {
    const char* frame = kShardFrames[static_cast<std::size_t>(randomBelow(kBallShardFrames))];
    const float m = static_cast<float>(randomBelow(4500)) / 10.0f;  // points
    const float t = shardLifetime();
    const float dx = static_cast<float>(randomBelow(20)) / 10.0f - 1.0f;
    // dy is at most 0.1: the shards of a ball mostly fall.
    const float dy = static_cast<float>(randomBelow(12)) / 10.0f - 1.0f;
    engine::Sprite* shard = addShard(shardsNode, frame, worldPosition, color);
    const int turns = randomBelow(3) + 1;
    const bool clockwise = randomBelow(2) == 0;
    if (shard == nullptr) continue;
    if (stillShards()) {
      shard->runAction(fadeAway(t));
      continue;
    }
    shard->runAction(engine::EaseExponentialOut::create(engine::MoveBy::create(t, {m * dx, m * dy})));
    shard->runAction(fadeAway(t));
    shard->runAction(endlessTurn(t / static_cast<float>(turns), clockwise));
  }
  ball->stopAllActions();
  ball->removeFromParent();
}

void HelloWorld::stageClearBurst(engine::Node* node) {
  playSoundEffect("glassbreak2.mp3");
  const engine::Vec2 q = centerSprite->convertToWorldSpace(centerSprite->getAnchorPointInPoints());
  const engine::Color3B color = currentScheme().ball;
  for (int i = 0; i < kBurstShardCount; ++i) {
    const char* frame = kShardFrames[static_cast<std::size_t>(randomBelow(kBurstShardFrames))];
    const float t = shardLifetime();
    engine::Sprite* shard = addShard(shardsNode, frame, q, color);
    const int turns = randomBelow(3) + 1;
    const bool clockwise = randomBelow(2) == 0;
    if (shard == nullptr) continue;
    shard->setTag(0);  // counts the shard's edge contacts
    engine::Action* life =
        engine::Sequence::create({engine::DelayTime::create(1.5f * t),
                                  engine::EaseExponentialOut::create(engine::FadeTo::create(0.5f * t, 0)),
                                  engine::RemoveSelf::create()});
    life->setTag(kBurstFadeActionTag);
    shard->runAction(life);
    if (stillShards()) continue;
    shard->runAction(endlessTurn(t / static_cast<float>(turns), clockwise));
    updateParticlesMovement(shard);
  }
  if (currentScene != nullptr && !stillShards()) startScreenShake(currentScene);
  if (node != nullptr) node->removeFromParent();
  if (currentScene != nullptr) currentScene->stageCleared();
}

void HelloWorld::updateParticlesMovement(engine::Node* shard) {
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  engine::Vec2 v;  // points per bounce step, divided by 300
  if (shard->getChildrenCount() == 0) {
    v.x = static_cast<float>(randomBelow(300)) / 100.0f - 1.5f;
    v.y = static_cast<float>(randomBelow(300)) / 100.0f - 1.5f;
    shard->addChild(engine::Node::create());
  } else {
    v = shard->getChildren().front()->getPosition() / 100.0f;
    engine::Vec2 p = shard->getPosition();
    const bool insideX = p.x > 0.0f && p.x < visible.width;
    const bool insideY = p.y > 0.0f && p.y < visible.height;
    if (!insideX || !insideY) {
      if (insideY) v.x = -v.x;
      if (insideX) v.y = -v.y;
      shard->setTag(shard->getTag() + 1);
      if (shard->getTag() == 2) {
        shard->stopActionByTag(kBurstFadeActionTag);
        shard->runAction(fadeAway(static_cast<float>(randomBelow(30)) / 100.0f + 0.15f));
      }
    }
    p.x = p.x <= 0.0f ? 1.0f : (p.x >= visible.width ? visible.width - 1.0f : p.x);
    p.y = p.y <= 0.0f ? 1.0f : (p.y >= visible.height ? visible.height - 1.0f : p.y);
    v = v * 0.9f;
    shard->setPosition(p);
  }
  shard->getChildren().front()->setPosition(v * 100.0f);
  shard->runAction(engine::Sequence::create(
      {engine::MoveBy::create(kBounceStep, v * 300.0f),
       engine::CallFunc::create([this, shard] { updateParticlesMovement(shard); })}));
}
