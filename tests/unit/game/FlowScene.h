#pragma once

#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

/// The game scene over the stage-flow level file tests/data/game/flow-maps.xml:
/// classic positions 0 (a deadly ring inside a breakable one), 1 (three lines),
/// 2 (go-round), 3, 4 (the last); termination positions 0 (global 5) and 1
/// (global 6, behind a locked section).
class FlowScene : public GameSceneFixture {
protected:
  /// Seconds from the scene's start until its first map is built and unlocked.
  static constexpr float kBuilt = 1.5f;
  /// Seconds a plain ball needs at most from the bottom to the centre.
  static constexpr float kFlight = 2.0f;

  void SetUp() override {
    GameSceneFixture::SetUp();
    MapReader* reader = MapReader::create("flow-maps.xml");
    ASSERT_NE(reader, nullptr);
    MapReader::resetInstance(reader);
  }

  /// Everything anew, for the next case of a table.
  void fresh() {
    TearDown();
    hostCalls.clear();
    SetUp();
  }

  /// Starts the scene on `position` of `category` and waits for the build.
  void play(int position, int category = GameMode::classic) {
    start(position, category);
    step(kBuilt);
    (void)engine::AudioEngine::takePlayLog();
  }

  /// One tap on the field and the flight of its ball.
  static void shoot() {
    tap(visible().width * 0.5f, visible().height * 0.3f);
    step(kFlight);
  }

  /// A tap on the centre of `item`.
  static void press(const engine::Node* item) {
    const engine::Size size = item->getContentSize();
    const engine::Vec2 at = item->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    tap(at.x, at.y);
  }

  static void pressBackKey() {
    engine::Director::getInstance().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
  }

  [[nodiscard]] static std::string runningSceneName() {
    return engine::Director::getInstance().getRunningScene()->getName();
  }

  [[nodiscard]] static MapReader& reader() { return *MapReader::getInstance(); }

  /// The continue (0) or restart (1) item of the game-over box.
  [[nodiscard]] engine::MenuItem* boxButton(std::size_t index) const {
    return static_cast<engine::MenuItem*>(layer()->gameOverMenu->getChildren().at(index));
  }
};
