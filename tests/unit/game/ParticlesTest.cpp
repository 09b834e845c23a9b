// The shard effects of the game scene and its screen shake: the segment shard
// pool, the shards of a dead ball, the bouncing burst shards and the shake.
//
// The effects draw their numbers from rand(); the tests seed it, read the
// same draws ahead of the effect (`drawsOf`) and check what the effect did
// with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "game/Ball.h"
#include "game/ShellSegment.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

/// The next `count` numbers of rand() after seeding it with `seed`; rand() is
/// seeded again, so the code under test draws the same numbers.
std::vector<int> drawsOf(unsigned seed, std::size_t count) {
  std::srand(seed);
  std::vector<int> draws(count);
  for (int& d : draws) d = std::rand();
  std::srand(seed);
  return draws;
}

engine::SpriteFrame* frame(const char* name) {
  return engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
}

/// The frames of ball shards (rand() mod 20) and burst shards (rand() mod 33).
const char* const kShardFrames[33] = {
    "dreieck128.png",       "dreieckRahmen24.png", "dreieckRahmen24.png", "dreieckRahmen24.png",
    "dreieckRahmen24.png",  "dreieckRahmen32.png", "dreieckRahmen32.png", "dreieckRahmen32.png",
    "dreieckRahmen48.png",  "dreieckRahmen48.png", "dreieckRahmen64.png", "dreieckRahmen64.png",
    "dreieckRahmen128.png", "dreieckRahmen96.png", "dreieckRahmen96.png", "dreieckRahmen64.png",
    "dreieckRahmen48.png",  "dreieckRahmen32.png", "dreieckRahmen24.png", "dreieck128.png",
    "dreieck128.png",       "dreieck128.png",      "dreieckRahmen24.png", "dreieckRahmen32.png",
    "dreieckRahmen48.png",  "dreieckRahmen64.png", "dreieckRahmen48.png", "dreieckRahmen32.png",
    "dreieckRahmen24.png",  "dreieckRahmen24.png", "dreieckRahmen32.png", "dreieckRahmen24.png",
    "dreieckRahmen32.png",
};

class ParticlesTest : public GameSceneFixture {
protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    // The pool is the first thing the new scene draws by rand().
    poolDraws = drawsOf(7, 100);
    start();
  }

  [[nodiscard]] std::vector<engine::Sprite*> pool() const {
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : game->particleBatch->getChildren())
      sprites.push_back(static_cast<engine::Sprite*>(child));
    return sprites;
  }
  [[nodiscard]] std::size_t shownPoolSprites() const {
    const std::vector<engine::Sprite*> sprites = pool();
    return static_cast<std::size_t>(std::count_if(sprites.begin(), sprites.end(),
                                                  [](const engine::Sprite* s) { return s->isVisible(); }));
  }
  /// The shards in `shardsNode`, each held (`kept`) until the test ends so
  /// that the test can see them after they removed themselves.
  std::vector<engine::Sprite*> keepShards() {
    std::vector<engine::Sprite*> shards;
    for (engine::Node* child : game->shardsNode->getChildren()) {
      kept.emplace_back(child);
      shards.push_back(static_cast<engine::Sprite*>(child));
    }
    return shards;
  }
  [[nodiscard]] engine::Color3B ballColor() const {
    const MapReader* reader = MapReader::getInstance();
    return reader->getShemeForLevel(reader->selectedSubmap + 1).ball;
  }
  /// A burst shard that has moved before: tag `contacts`, velocity `v` in its
  /// holder child, its wait-and-fade action (tag 109) running, at `at`.
  engine::Sprite* movingShard(engine::Vec2 at, engine::Vec2 v, int contacts) {
    engine::Sprite* shard = engine::Sprite::createWithSpriteFrameName("dreieck128.png");
    shard->setTag(contacts);
    shard->setPosition(at);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(v * 100.0f);
    shard->addChild(holder);
    engine::Action* life =
        engine::Sequence::create({engine::DelayTime::create(10.0f), engine::RemoveSelf::create()});
    life->setTag(HelloWorld::kBurstFadeActionTag);
    shard->runAction(life);
    game->shardsNode->addChild(shard);
    kept.emplace_back(shard);
    return shard;
  }
  /// A sprite resting in the middle, as the winning animation leaves it.
  engine::Node* winningSprite() {
    engine::Node* sprite = engine::Sprite::createWithSpriteFrameName("ballMiddle.png");
    game->addChild(sprite, 3);
    kept.emplace_back(sprite);
    return sprite;
  }
  static void frameOf(float seconds) { engine::Director::getInstance().mainLoopStep(seconds); }

  std::vector<int> poolDraws;  // the draws the pool was made from
  std::vector<engine::RefPtr<engine::Node>> kept;
};

TEST_F(ParticlesTest, PoolSpritesTakeFrameAndScaleFromTheirDraw) {
  struct Shape {
    const char* frame;
    float scale;
  };
  const Shape byDraw[10] = {{"dreieck128.png", 0.25f},     {"dreieckRahmen32.png", 1.0f},
                            {"dreieck128.png", 0.1875f},   {"dreieckRahmen24.png", 1.0f},
                            {"dreieckRahmen64.png", 1.0f}, {"dreieckRahmen32.png", 1.0f},
                            {"dreieckRahmen24.png", 1.0f}, {"dreieck128.png", 0.5f},
                            {"dreieck128.png", 0.1875f},   {"dreieck128.png", 0.25f}};
  ASSERT_NE(game->particleBatch, nullptr);
  EXPECT_EQ(game->particleBatch->getParent(), game);
  EXPECT_EQ(game->particleBatch->getLocalZOrder(), 1);
  EXPECT_EQ(game->particleBatch->getTexture(), frame("dreieck128.png")->getTexture());
  const std::vector<engine::Sprite*> sprites = pool();
  ASSERT_EQ(sprites.size(), 100u);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    SCOPED_TRACE(i);
    const Shape& shape = byDraw[poolDraws[i] % 10];
    EXPECT_EQ(sprites[i]->getSpriteFrame(), frame(shape.frame));
    EXPECT_EQ(sprites[i]->getScale(), shape.scale);
    EXPECT_FALSE(sprites[i]->isVisible());
  }
}

TEST_F(ParticlesTest, APoolSpriteFliesTurnsToItsAngleFadesAndIsFreeWhenItsTurnEnds) {
  const engine::Vec2 from{300.0f, 700.0f};
  const engine::Vec2 direction{0.6f, 0.8f};
  float lastAngle = 0.0f;
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE(seed);
    engine::Sprite* s = game->getNextAviableParticle();
    ASSERT_EQ(s, pool().front());  // the first free one: the one flown last is free again
    const std::vector<int> d = drawsOf(seed, 5);
    const float t = static_cast<float>(d[0] % 40) / 100.0f + 0.55f;
    const float k = static_cast<float>(d[1] % 30) / 10.0f + 0.65f;
    const engine::Vec2 jitter{static_cast<float>(d[2] % 3) / 10.0f, static_cast<float>(d[3] % 3) / 10.0f};
    const float angle = d[4] % 2 == 1 ? 360.0f * k : -360.0f * k;
    EXPECT_EQ(s->getRotation(), lastAngle);

    game->spawnParticlesAt(from, direction, {10, 20, 30});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getPosition(), from);
    EXPECT_EQ(game->getNextAviableParticle(), pool()[1]);

    // Halfway: half of the way, half of the turn from the last angle (the
    // turn goes to an absolute angle), half faded.
    frameOf(t * 0.5f);
    const engine::Vec2 way = (direction + jitter) * (k * 64.0f);
    EXPECT_NEAR(s->getPositionX(), from.x + way.x * 0.5f, 0.01f);
    EXPECT_NEAR(s->getPositionY(), from.y + way.y * 0.5f, 0.01f);
    EXPECT_NEAR(s->getRotation(), (lastAngle + angle) * 0.5f, 0.01f);
    EXPECT_NEAR(s->getOpacity(), 127, 1);

    frameOf(t * 0.5f - 0.002f);
    EXPECT_TRUE(s->isVisible());
    frameOf(0.004f);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(s->getRotation(), angle, 0.01f);
    lastAngle = s->getRotation();
  }
}

TEST_F(ParticlesTest, WithEveryPoolSpriteInFlightAFurtherShardIsDropped) {
  for (int i = 0; i < 100; ++i) game->spawnParticlesAt({480.0f, 900.0f}, {0.0f, 1.0f}, {255, 0, 0});
  EXPECT_EQ(shownPoolSprites(), 100u);
  EXPECT_EQ(game->getNextAviableParticle(), nullptr);

  // A further segment break: no shard, no draw, nothing changed.
  const std::vector<int> next = drawsOf(5, 1);
  game->spawnParticlesAt({100.0f, 100.0f}, {1.0f, 0.0f}, {0, 255, 0});
  EXPECT_EQ(std::rand(), next[0]);
  for (const engine::Sprite* s : pool()) {
    EXPECT_EQ(s->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(s->getPosition(), (engine::Vec2{480.0f, 900.0f}));
  }
  EXPECT_EQ(game->particleBatch->getChildrenCount(), 100u);

  // The longest flight is 0.94 s; then the whole pool is free again.
  step(0.95f);
  EXPECT_EQ(shownPoolSprites(), 0u);
  EXPECT_EQ(game->getNextAviableParticle(), pool().front());
}

TEST_F(ParticlesTest, ASegmentBreakingWhileThePoolIsUsedUpShowsNoSegmentShards) {
  step(1.0f);  // the map is built
  engine::Node* ring = game->mapNode->getChildren().back();
  auto* segment = static_cast<ShellSegment*>(ring->getChildren().front());
  ASSERT_EQ(segment->shellType, 0);
  for (int i = 0; i < 100; ++i) game->spawnParticlesAt({480.0f, 900.0f}, {0.0f, 1.0f}, {255, 0, 0});
  Ball* ball = Ball::createBall();
  ASSERT_NE(ball, nullptr);
  game->ballsNode->addChild(ball);
  const std::size_t segments = ring->getChildrenCount();
  const std::size_t shards = game->shardsNode->getChildrenCount();

  game->colided(segment, ball, ring, static_cast<int>(game->mapNode->getChildrenCount()) - 1);
  EXPECT_EQ(ring->getChildrenCount(), segments - 1);            // the segment broke
  EXPECT_EQ(game->shardsNode->getChildrenCount(), shards + 9);  // the ball burst as ever
  EXPECT_EQ(shownPoolSprites(), 100u);
  for (const engine::Sprite* s : pool()) EXPECT_EQ(s->getColor(), (engine::Color3B{255, 0, 0}));
  step(1.0f);
  EXPECT_EQ(shownPoolSprites(), 0u);
}

TEST_F(ParticlesTest, ADeadBallLeavesNineFallingShardsThatFadeAway) {
  Ball* ball = Ball::createBall();
  ASSERT_NE(ball, nullptr);
  ball->setPosition(400.0f, 900.0f);
  game->ballsNode->addChild(ball);
  kept.emplace_back(ball);
  const std::size_t before = game->shardsNode->getChildrenCount();
  const std::vector<int> d = drawsOf(21, 9 * 7);

  game->killBallAt(ball);
  EXPECT_EQ(ball->getParent(), nullptr);
  ASSERT_EQ(game->shardsNode->getChildrenCount(), before + 9);
  std::vector<engine::Sprite*> shards = keepShards();
  shards.erase(shards.begin(), shards.begin() + static_cast<std::ptrdiff_t>(before));

  struct Flight {
    float m, t, lowest, highest;
  };
  std::vector<Flight> flights;
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const int* r = &d[i * 7];  // frame, r1 ... r6
    EXPECT_EQ(shards[i]->getSpriteFrame(), frame(kShardFrames[r[0] % 20]));
    EXPECT_EQ(shards[i]->getColor(), ballColor());
    EXPECT_EQ(shards[i]->getPosition(), (engine::Vec2{400.0f, 900.0f}));
    flights.push_back({static_cast<float>(r[1] % 4500) / 10.0f,
                       static_cast<float>(r[2] % 100) / 100.0f + 0.475f, 900.0f, 900.0f});
  }
  for (float time = 0.0f; time < 1.5f; time += kFrame) {
    frameOf(kFrame);
    for (std::size_t i = 0; i < 9; ++i) {
      if (shards[i]->getParent() == nullptr) {
        EXPECT_GE(time + kFrame, flights[i].t - 1e-4f) << "shard " << i << " left early";
        continue;
      }
      flights[i].lowest = std::min(flights[i].lowest, shards[i]->getPositionY());
      flights[i].highest = std::max(flights[i].highest, shards[i]->getPositionY());
    }
  }
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shards[i]->getParent(), nullptr);  // faded and gone
    EXPECT_LE(flights[i].highest - 900.0f, 0.1f * flights[i].m + 0.01f);
  }
}

TEST_F(ParticlesTest, ABurstShardBouncesOffTheEdgesItMeets) {
  const float w = visible().width;
  const float h = visible().height;
  struct Case {
    const char* edge;
    engine::Vec2 at, v;  // position and velocity before the step
    engine::Vec2 placed, damped;
    int contacts;  // after the step
  };
  const Case cases[] = {
      {"inside", {400, 500}, {1.0f, 0.5f}, {400, 500}, {0.9f, 0.45f}, 0},
      {"left", {0, 500}, {-1.0f, 0.5f}, {1, 500}, {0.9f, 0.45f}, 1},
      {"right", {w + 5, 500}, {1.0f, 0.5f}, {w - 1, 500}, {-0.9f, 0.45f}, 1},
      {"bottom", {400, -3}, {0.5f, -1.0f}, {400, 1}, {0.45f, 0.9f}, 1},
      {"top", {400, h}, {0.5f, 1.0f}, {400, h - 1}, {0.45f, -0.9f}, 1},
      {"beyond a corner", {-2, h + 2}, {-1.0f, 1.0f}, {1, h - 1}, {-0.9f, 0.9f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    engine::Sprite* shard = movingShard(c.at, c.v, 0);
    game->updateParticlesMovement(shard);
    EXPECT_EQ(shard->getTag(), c.contacts);
    EXPECT_EQ(shard->getPosition(), c.placed);
    const engine::Vec2 stored = shard->getChildren().front()->getPosition();
    EXPECT_NEAR(stored.x, c.damped.x * 100.0f, 1e-3f);
    EXPECT_NEAR(stored.y, c.damped.y * 100.0f, 1e-3f);
    EXPECT_NE(shard->getActionByTag(HelloWorld::kBurstFadeActionTag), nullptr);  // the first contact keeps it
    // Then it moves by 300 x its velocity in 0.1 s: halfway after 0.05 s.
    frameOf(0.05f);
    EXPECT_NEAR(shard->getPositionX(), c.placed.x + c.damped.x * 150.0f, 0.01f);
    EXPECT_NEAR(shard->getPositionY(), c.placed.y + c.damped.y * 150.0f, 0.01f);
    shard->removeFromParent();
  }
}

TEST_F(ParticlesTest, ABurstShardFadesOnItsSecondContactWithinAQuarterSecondOrSo) {
  for (unsigned seed : {31u, 32u, 33u, 34u, 35u}) {
    SCOPED_TRACE(seed);
    engine::Sprite* shard = movingShard({0.0f, 800.0f}, {-1.0f, 0.2f}, 1);
    const float fade = static_cast<float>(drawsOf(seed, 1)[0] % 30) / 100.0f + 0.15f;
    ASSERT_GE(fade, 0.15f);
    ASSERT_LE(fade, 0.44f);
    game->updateParticlesMovement(shard);
    EXPECT_EQ(shard->getTag(), 2);
    EXPECT_EQ(shard->getActionByTag(HelloWorld::kBurstFadeActionTag), nullptr);
    frameOf(fade - 0.003f);
    EXPECT_EQ(shard->getParent(), game->shardsNode);
    EXPECT_LT(shard->getOpacity(), 255);
    frameOf(0.006f);
    EXPECT_EQ(shard->getParent(), nullptr);
  }
}

TEST_F(ParticlesTest, TheStageClearBurstThrowsThirtyShardsShakesAndClearsTheStage) {
  struct Case {
    bool sound;
  };
  int cleared = 0;
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.sound);
    MapReader::getInstance()->soundOn = c.sound;
    (void)engine::AudioEngine::takePlayLog();
    engine::Node* sprite = winningSprite();
    const engine::Vec2 middle =
        game->centerSprite->convertToWorldSpace(game->centerSprite->getAnchorPointInPoints());
    game->shardsNode->removeAllChildren();
    const std::vector<int> d = drawsOf(41, 30 * 6);  // frame, r2, r3, r4, vx, vy

    game->stageClearBurst(sprite);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_TRUE(game->isScheduled("Shake"));
    // The stage is cleared: the map counts towards the rating request.
    EXPECT_EQ(engine::KeyValueStore::instance().getIntegerForKey("zup.yulox.rate.c"), ++cleared);
    const std::string sounds = engine::AudioEngine::takePlayLog();
    EXPECT_EQ(sounds.rfind("glassbreak2.mp3\n", 0) == 0, c.sound) << sounds;
    const std::vector<engine::Sprite*> shards = keepShards();
    ASSERT_EQ(shards.size(), 30u);
    for (std::size_t i = 0; i < shards.size(); ++i) {
      SCOPED_TRACE(i);
      const int* r = &d[i * 6];
      EXPECT_EQ(shards[i]->getSpriteFrame(), frame(kShardFrames[r[0] % 33]));
      EXPECT_EQ(shards[i]->getTag(), 0);
      EXPECT_EQ(shards[i]->getPosition(), middle);
      EXPECT_EQ(shards[i]->getColor(), ballColor());
      EXPECT_NE(shards[i]->getActionByTag(HelloWorld::kBurstFadeActionTag), nullptr);
      ASSERT_EQ(shards[i]->getChildrenCount(), 1u);  // the velocity holder of its first step
      const engine::Vec2 v{static_cast<float>(r[4] % 300) / 100.0f - 1.5f,
                           static_cast<float>(r[5] % 300) / 100.0f - 1.5f};
      EXPECT_NEAR(shards[i]->getChildren().front()->getPositionX(), v.x * 100.0f, 1e-3f);
      EXPECT_NEAR(shards[i]->getChildren().front()->getPositionY(), v.y * 100.0f, 1e-3f);
    }
    // Every shard is gone at the latest twice its life (1.465 s) after the burst.
    step(2.95f);
    for (const engine::Sprite* shard : shards) EXPECT_EQ(shard->getParent(), nullptr);
    kept.clear();
  }
}

TEST_F(ParticlesTest, TheShakeMovesTheLayerByAFewPointsAndPutsItBackAfterAThirdOfASecond) {
  game->stageClearBurst(winningSprite());
  float reach = 0.0f;
  float time = 0.0f;
  while (time + kFrame < 0.3f - 1e-4f) {
    frameOf(kFrame);
    time += kFrame;
    const engine::Vec2 at = game->getPosition();
    EXPECT_LE(std::abs(at.x), 18.0f);  // magnitude 6 x a noise term of at most 3
    EXPECT_LE(std::abs(at.y), 18.0f);
    reach = std::max({reach, std::abs(at.x), std::abs(at.y)});
    ASSERT_TRUE(game->isScheduled("Shake")) << time;
  }
  EXPECT_GT(reach, 1.0f);
  frameOf(kFrame);
  EXPECT_FALSE(game->isScheduled("Shake"));
  EXPECT_EQ(game->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  frameOf(kFrame);
  EXPECT_EQ(game->getPosition(), (engine::Vec2{0.0f, 0.0f}));
}

TEST_F(ParticlesTest, TheShakeFollowsItsNoiseForASeed) {
  // Golden values: the noise of n = int(12 x elapsed / 0.3 + r) for the first
  // draws r of the engine's random engine seeded with 99, worked out apart
  // from the game with signed 32-bit arithmetic.
  engine::Random::seed(99);
  game->stageClearBurst(winningSprite());
  struct Frame {
    float x, y;
  };
  // Frames of 0.05 s: n = 346, 449 and -17.
  const Frame golden[] = {{-1.85237f, -14.80511f}, {5.95962f, -15.33944f}, {-17.30317f, 3.93404f}};
  for (const Frame& f : golden) {
    frameOf(0.05f);
    EXPECT_NEAR(game->getPositionX(), f.x, 1e-3f);
    EXPECT_NEAR(game->getPositionY(), f.y, 1e-3f);
  }
}

TEST_F(ParticlesTest, AShakeCutOffByASceneChangeDoesNotShortenTheNext) {
  game->stageClearBurst(winningSprite());
  step(0.2f);
  ASSERT_TRUE(game->isScheduled("Shake"));
  engine::Director::getInstance().replaceScene(HelloWorld::createScene());
  frameOf(kFrame);
  HelloWorld* next = currentScene;
  ASSERT_NE(next, game);
  game = next;
  next->stageClearBurst(winningSprite());
  step(0.25f);
  EXPECT_TRUE(next->isScheduled("Shake"));
  step(0.06f);
  EXPECT_FALSE(next->isScheduled("Shake"));
  EXPECT_EQ(next->getPosition(), (engine::Vec2{0.0f, 0.0f}));
}

}  // namespace
