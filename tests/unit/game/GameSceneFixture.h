#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScriptedHost.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "game/HelloWorld.h"
#include "level/GameMode.h"

/// A running game scene over the shipped assets and the fixture level file
/// tests/data/game/maps.xml, on a 1080 x 1920 screen (960 x 1706.67 points),
/// with an in-memory store, a scripted host whose calls are collected and
/// rand() and the shared random engine seeded.
///
/// SetUp prepares everything but the scene; `start` selects a map and runs a
/// new game scene. The fixture maps are listed in maps.xml; in the classic
/// list the position of a map is its global index.
class GameSceneFixture : public ::testing::Test {
protected:
  /// One frame of the default frame rate (seconds).
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  /// Selects world 0, `category` and list position `position`, creates the
  /// game scene and runs it (no frame has run yet).
  void start(int position = 0, int category = GameMode::classic);
  /// Runs frames of at most `kFrame` until `seconds` have passed.
  static void step(float seconds);
  /// A touch down and up at (x, y), design points of the screen.
  static void tap(float x, float y);
  /// The two halves of a tap, for held touches.
  static void touchDown(float x, float y);
  static void touchUp(float x, float y);
  /// The running game layer.
  [[nodiscard]] HelloWorld* layer() const { return game; }
  /// The visible size (960 x 1706.67).
  [[nodiscard]] static engine::Size visible();
  /// Sets a setting of the scripted host (see ScriptedHost).
  void setHost(const std::string& name, const std::string& value);
  /// The collected host calls of one method name, as JSON lines.
  [[nodiscard]] std::vector<std::string> hostCallsOf(const std::string& method) const;

  engine::Scene* scene = nullptr;      // the running scene; the director holds it
  HelloWorld* game = nullptr;          // its layer
  ScriptedHost* host = nullptr;        // owned by the bridge
  std::vector<std::string> hostCalls;  // one JSON line per call that reached the host
};
