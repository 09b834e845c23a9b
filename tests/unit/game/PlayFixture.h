#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

/// The name of a table case: its `name` field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

/// The game scene on the maps of tests/data/game/play-maps.xml (rings of
/// radius 45 + 60k, 20 wide), for the tests of shooting, hits and the mode
/// rules. Balls are placed by hand where a test needs exact geometry.
class PlayFixture : public GameSceneFixture {
protected:
  /// Positions (and global indices) of the fixture maps.
  enum PlayMap {
    kColourEmpty = 0,
    kOpen = 1,
    kColourGreen = 2,
    kColourNoCentre = 3,
    kRound = 4,
    kWindow = 5,
    kDouble = 6,
    kTerm = 7,
    kTermOuter = 8,
    kTermOne = 9,
    kRevert = 10,
    kLine = 11,
    kExpand = 12,
    kRoundExpand = 13,
    kRevertExpand = 14,
    kColourRing = 15,
    kRoundLine = 16,
  };
  static constexpr float kStartRadius = 45.0f;
  static constexpr float kRingDistance = 60.0f;
  static constexpr float kShellWidth = 20.0f;

  void SetUp() override {
    GameSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    MapReader* reader = MapReader::create("play-maps.xml");
    ASSERT_NE(reader, nullptr);
    MapReader::resetInstance(reader);
  }

  /// Starts map `map` and runs frames until shooting is unlocked.
  void play(PlayMap map) {
    start(map);
    for (int frame = 0; frame < 300 && layer()->inputLocked; ++frame) step(kFrame);
    ASSERT_FALSE(layer()->inputLocked);
    (void)sounds();
  }

  [[nodiscard]] engine::Vec2 centre() const { return layer()->centerSprite->getPosition(); }
  [[nodiscard]] engine::Node* ring(int index) const {
    return layer()->mapNode->getChildren().at(static_cast<std::size_t>(index));
  }
  [[nodiscard]] std::size_t ringCount() const { return layer()->mapNode->getChildrenCount(); }
  /// Stops every ring and turns it back to 0 degrees, so ring-frame angles are
  /// screen angles.
  void holdRings() const {
    for (engine::Node* node : layer()->mapNode->getChildren()) {
      node->stopAllActions();
      node->setRotation(0.0f);
      node->setScale(1.0f);
    }
  }
  /// The point at `distance` from the centre at `angle` (radians counter-clockwise).
  [[nodiscard]] engine::Vec2 around(float distance, float angle) const {
    return centre() + engine::Vec2{std::cos(angle), std::sin(angle)} * distance;
  }
  /// A new ball in `ballsNode` at `position` that was at `last` at its last test.
  [[nodiscard]] Ball* placeBall(engine::Vec2 position, engine::Vec2 last) const {
    Ball* ball = Ball::createBall();
    EXPECT_NE(ball, nullptr);
    if (ball == nullptr) return nullptr;
    ball->setPosition(position);
    ball->lastPos = last;
    layer()->ballsNode->addChild(ball);
    return ball;
  }
  /// A ball stepping from `from` to `to` distance from the centre, at `angle`.
  [[nodiscard]] Ball* ballStepping(float from, float to, float angle) const {
    return placeBall(around(to, angle), around(from, angle));
  }
  /// The middle of the visible arc of segment `index` of a ring of `count`
  /// equal segments (radians, in the ring's frame).
  static float segmentMiddle(int index, int count) {
    const float pitch = 2.0f * 3.14159265f / static_cast<float>(count);
    return pitch * static_cast<float>(index) + (pitch - HelloWorld::kSegmentGap) * 0.5f;
  }
  [[nodiscard]] static ShellSegment* segmentOf(engine::Node* node, int index) {
    return static_cast<ShellSegment*>(node->getChildByTag(index));
  }

  /// The sounds played since the last call, one name a line.
  static std::string sounds() { return engine::AudioEngine::takePlayLog(); }
  static bool played(const std::string& log, const std::string& name) {
    return log.find(name) != std::string::npos;
  }
  /// The red flash of a death, if one is on the layer.
  [[nodiscard]] engine::LayerColor* deathFlash() const {
    for (engine::Node* child : layer()->getChildren()) {
      auto* flash = dynamic_cast<engine::LayerColor*>(child);
      if (flash != nullptr && flash->getColor() == engine::Color3B{200, 0, 0}) return flash;
    }
    return nullptr;
  }
};
