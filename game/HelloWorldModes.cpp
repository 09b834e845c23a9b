// Centre hit, death and the expansion step of the game scene.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "game/Ball.h"
#include "game/ColourPatterns.h"
#include "game/HelloWorld.h"
#include "level/GameMap.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

/// The ball in the middle starts at this scale of its frame.
constexpr float kMiddleBallScale = 16.0f / 27.0f;
constexpr int kMiddleBallZ = 3;
constexpr const char* kGameOverSound = "game_over.wav";
/// The red flash of a death: colour and seconds to fade out.
constexpr engine::Color4B kFlashColor{200, 0, 0, 255};
constexpr float kFlashFadeTime = 0.3f;
/// Seconds of the expansion scales and of the lock after an expansion step.
constexpr float kShowRingTime = 0.5f;
constexpr float kPushRingTime = 0.6f;
constexpr float kExpansionLockTime = 0.4f;

}  // namespace

void HelloWorld::ballHitCenter(engine::Node* node) {
  auto* ball = static_cast<Ball*>(node);
  const engine::RefPtr<Ball> keep(ball);
  if (isColor && ball->colorCode != centreColorNeeded()) {
    dieBecause(kFailWrongColour, centerSprite);
    return;
  }
  const int ringCount = static_cast<int>(mapNode->getChildrenCount());
  if (ringCount > 0 && isTermination) {
    dieBecause(kFailBreakEveryRing, centerSprite);
    return;
  }
  // Rings can only have left the field (a map switch tearing them down) when
  // more steps were taken than rings are left: then every ring counts as out.
  if (isExpansion && expandedRings < ringCount - 1) {
    nextExpandRing();
    if (ballInFlight) {
      returnBallToLauncher(ball, true);
    } else {
      ballsNode->removeAllChildren();
    }
    return;
  }
  inputLocked = true;
  showBallInMiddle(*ball);
  ballsNode->removeAllChildren();
}

int HelloWorld::centreColorNeeded() const {
  const GameMap* map = MapReader::getInstance()->mapAt(mapIndex);
  if (mapIndex < 0 || map == nullptr) return -1;
  return map->centerColorCode | kColorCodeBit;  // -1 stays -1
}

void HelloWorld::showBallInMiddle(const Ball& ball) {
  engine::Node* middle = engine::Sprite::createWithSpriteFrameName("ballMiddle.png");
  if (middle == nullptr) middle = engine::Node::create();  // without the frame the burst still comes
  middle->setColor(ball.getColor());
  ColourPatterns::markBall(middle, ball.colorCode, ball.getColor());
  middle->setScale(kMiddleBallScale);
  const engine::Vec2 centre = worldPositionOf(centerSprite);
  const engine::Size ballSize = ball.getContentSize();
  engine::Vec2 touch{0.0f, ballSize.height * 0.5f};
  if (isGoRound) {
    const float phi = launcherPivot->getRotation() * engine::kRadiansPerDegree<float>;
    touch = {std::sin(phi) * ballSize.width * 0.5f, std::cos(phi) * ballSize.height * 0.5f};
  }
  middle->setPosition(centre - touch);
  addChild(middle, kMiddleBallZ);
  winningBall = middle;

  const float ownWidth = middle->getContentSize().width;
  if (ownWidth > 0.0f) {
    const float fullScale = centerSprite->getContentSize().width / ownWidth;
    middle->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f),
                                  engine::EaseBounceIn::create(engine::ScaleTo::create(0.5f, fullScale))}));
  }
  middle->runAction(
      engine::Sequence::create({engine::EaseExponentialOut::create(engine::MoveTo::create(0.8f, centre)),
                                engine::DelayTime::create(0.18f),
                                engine::CallFunc::create([this, middle] { stageClearBurst(middle); })}));
}

void HelloWorld::playerDie() {
  playSoundEffect(kGameOverSound);
  ballsNode->removeAllChildren();
  if (continueUsed) {
    const int old = mapIndex;
    mapIndex = -1;
    loadMap(old, false);
  } else {
    setGameOver(true);
  }
  flashRed();
}

void HelloWorld::flashRed() {
  engine::LayerColor* flash = engine::LayerColor::create(kFlashColor);
  addChild(flash, 0);
  flash->runAction(
      engine::Sequence::create({engine::FadeTo::create(kFlashFadeTime, 0), engine::RemoveSelf::create()}));
}

void HelloWorld::nextExpandRing() {
  const int ringCount = static_cast<int>(mapNode->getChildrenCount());
  expandedRings += 1;
  if (expandedRings >= ringCount) {  // never index below ring 0
    expandCounterLabel->setVisible(false);
    return;
  }
  expandCounterLabel->setString(std::to_string(ringCount - expandedRings));
  inputLocked = true;
  const std::vector<engine::Node*> rings = mapNode->getChildren();
  for (int i = ringCount - 1 - expandedRings; i < ringCount; ++i) {
    expandRing(rings[static_cast<std::size_t>(i)], i);
  }
  unlockInputAfter(kExpansionLockTime);
}

void HelloWorld::expandRing(engine::Node* ring, int ringIndex) {
  if (ring->getScale() == 0.0f) {
    ring->runAction(engine::EaseExponentialIn::create(engine::ScaleTo::create(kShowRingTime, 1.0f)));
    return;
  }
  const MapReader* reader = MapReader::getInstance();
  // A start radius below one point would grow the ring without bound.
  const float grown = ring->getScale() + LevelLimits::distance(reader->getShellDistance()) /
                                             std::max(LevelLimits::distance(reader->startRadius), 1.0f);
  ring->setTag(ringIndex);  // recalcShell reads the ring index from the tag
  ring->runAction(engine::Sequence::create(
      {engine::EaseExponentialIn::create(engine::ScaleTo::create(kPushRingTime, grown)),
       engine::CallFunc::create([this, ring] { rebuildPushedRing(ring); })}));
}

void HelloWorld::rebuildPushedRing(engine::Node* ring) {
  // recalcShell refuses while a map switch tears the rings down; once the next
  // map is built, a ring of the old one may still be leaving (the field holds
  // more rings than the map has). Rebuilt, it would escape its removal and stay.
  const GameMap* map = MapReader::getInstance()->mapAt(mapIndex);
  if (map != nullptr &&
      mapNode->getChildrenCount() > LevelLimits::capped(map->rings.size(), LevelLimits::kMaxRings)) {
    return;
  }
  recalcShell(ring);
}
