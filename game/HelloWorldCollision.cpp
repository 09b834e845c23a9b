// Collision and hit resolution of the game scene: the ring test, the line
// test and the resolution of a ring hit.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/GameMap.h"
#include "level/GameMapRing.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
/// The band of distances a step is tested against is at least this wide (points).
constexpr float kMinimumBand = 30.0f;
/// Extra window of every segment but a deadly one (radians, both sides together).
constexpr float kHitTolerance = 0.12f;
/// Shards of a broken segment or line segment stand this far apart (points).
constexpr float kShardSpacing = 30.0f;
constexpr const char* kSmashSound = "glass_smash.wav";
/// Seconds the termination marker takes to shrink to the next ring.
constexpr float kMarkerShrinkTime = 0.3f;

/// The ball's angle around the centre, in [0, 2 pi), turned into the frame of
/// a ring node rotated by `rotationDegrees` (clockwise). The rotation is cut to
/// whole degrees first.
float angleInRingFrame(float alpha, float rotationDegrees) {
  // Whole degrees modulo 360, truncating (the sign is kept); taken with fmod
  // so that a rotation beyond the range of int, after days of turning, stays defined.
  int rho = std::isfinite(rotationDegrees) ? static_cast<int>(std::fmod(rotationDegrees, 360.0f)) : 0;
  if (rho < 0) rho += 360;
  float beta = alpha + static_cast<float>(rho) * engine::kRadiansPerDegree<float>;
  if (beta < 0.0f) beta += kTwoPi;
  if (beta > kTwoPi) beta -= kTwoPi;
  return beta;
}

/// True when a ball at ring-frame angle `beta` lies in the hit window of `segment`:
/// its pitch, widened by the tolerance unless the segment is deadly.
bool inHitWindow(const ShellSegment& segment, float beta) {
  const float middle = segment.startAngle + (segment.arcPitch - HelloWorld::kSegmentGap) * 0.5f;
  const float distance = std::fabs(std::atan2(std::sin(middle - beta), std::cos(middle - beta)));
  const float tolerance = segment.shellType == kDeadlyCode ? 0.0f : kHitTolerance;
  return distance <= (segment.arcPitch + tolerance) * 0.5f;
}

int countDeadly(const engine::Node& ring) {
  return static_cast<int>(std::count_if(
      ring.getChildren().begin(), ring.getChildren().end(),
      [](engine::Node* child) { return static_cast<ShellSegment*>(child)->shellType == kDeadlyCode; }));
}

}  // namespace

bool HelloWorld::checkCollisionR(Ball* ball) {
  const engine::Vec2 now = ball->getPosition();
  if (hitRing(ball)) return true;
  if (checkCollisionWithLineMode(ball)) return true;
  ball->lastPos = now;
  return false;
}

bool HelloWorld::hitRing(Ball* ball) {
  const engine::Vec2 centre = centerSprite->getPosition();
  const engine::Vec2 previous = ball->lastPos;
  const engine::Vec2 from = previous - centre;
  const engine::Vec2 next = ball->getPosition() * 2.0f - previous - centre;
  // The step crossed every distance from the centre between rMin and rA.
  const float rA = std::max(from.length(), kMinimumBand);
  const float rMin = std::min(rA - kMinimumBand, next.length());
  float alpha = std::atan2(from.y, from.x);
  if (alpha < 0.0f) alpha += kTwoPi;

  const float shellWidth = LevelLimits::distance(MapReader::getInstance()->shellWidth);
  const int ringCount = static_cast<int>(mapNode->getChildrenCount());
  for (int i = ringCount - 1; i >= 0; --i) {
    if (isExpansion && i < ringCount - 1 - expandedRings) break;  // not pushed out yet
    engine::Node* ring = mapNode->getChildren()[static_cast<std::size_t>(i)];
    const float beta = angleInRingFrame(alpha, ring->getRotation());
    for (engine::Node* child : ring->getChildren()) {
      auto* segment = static_cast<ShellSegment*>(child);
      const float innerEdge = segment->radius - shellWidth;
      if (innerEdge > rA || innerEdge < rMin) break;  // one radius for the whole ring
      if (inHitWindow(*segment, beta)) {
        colided(segment, ball, ring, i);
        return true;
      }
    }
  }
  return false;
}

bool HelloWorld::checkCollisionWithLineMode(Ball* ball) {
  const engine::Vec2 p = ball->getPosition();
  const float yNext = 2.0f * p.y - ball->lastPos.y;
  for (engine::Node* line : linesNode->getChildren()) {
    // A line falling away belongs to a map that has gone (or is cleared): no
    // ball of the next map touches it.
    if (line->getTag() == kLeavingLineTag) continue;
    for (engine::Node* child : line->getChildren()) {
      auto* segment = static_cast<ShellSegment*>(child);
      const engine::Size size = segment->getContentSize();
      const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
      const float lo = mark.y - size.height / 3.0f;
      const float hi = mark.y + size.height / 3.0f;
      const float halfWidth = size.width * 0.5f;
      // An upright box in screen space, although the line is turned.
      if (p.y < hi && mark.x - halfWidth <= p.x && p.x <= mark.x + halfWidth && yNext > lo) {
        breakLineSegment(segment, ball, {mark.x - halfWidth, hi});
        return true;
      }
    }
  }
  return false;
}

void HelloWorld::breakLineSegment(ShellSegment* segment, Ball* ball, engine::Vec2 topLeft) {
  killBallAt(ball);
  if (segment->shellType == kDeadlyCode) {
    dieBecause(kFailDeadlyShell, segment);
    return;
  }
  // The go-round ball is the only one and a line bursts it: a new one waits at
  // the launcher, or no shot could ever leave again.
  if (ballInFlight) {
    ballInFlight = false;
    putBallOnLauncher();
  }
  const engine::Color3B color = MapReader::getInstance()->colorForCode(segment->shellType);
  const int shards = static_cast<int>(segment->getContentSize().width / kShardSpacing);
  for (int k = 0; k < shards; ++k) {
    spawnParticlesAt({topLeft.x + kShardSpacing * static_cast<float>(k), topLeft.y}, {0.0f, 1.0f}, color);
  }
  playSoundEffect(kSmashSound);
  segment->removeFromParent();
}

void HelloWorld::colided(ShellSegment* segment, Ball* ball, engine::Node* ring, int ringIndex) {
  const engine::RefPtr<ShellSegment> keepSegment(segment);
  const engine::RefPtr<engine::Node> keepRing(ring);
  if (isColor && segment->shellType != ball->colorCode) {
    killBallAt(ball);
    dieBecause(kFailWrongColour, segment);
    return;
  }
  if (!ballInFlight) {
    killBallAt(ball);
    ball = nullptr;  // gone; only the go-round ball comes back
  }
  const int outermost = static_cast<int>(mapNode->getChildrenCount()) - 1;
  if (segment->shellType == kDeadlyCode || (isTermination && ringIndex != outermost)) {
    dieBecause(segment->shellType == kDeadlyCode ? kFailDeadlyShell : kFailOuterRingFirst, segment);
    return;
  }
  shatterSegment(*segment, *ring);
  playSoundEffect(kSmashSound);
  if (segment->shellType == kBreakableCode || isColor) {
    segment->removeFromParent();
  } else if (segment->shellType == kDoubleCode) {
    weakenSegment(segment);
  }
  const bool ringCleared = isTermination && clearTerminationRing(ring, ringIndex);
  if (isRevert && !ringCleared) reverseRing(ring, ringIndex);
  if (ballInFlight && ball != nullptr) returnBallToLauncher(ball, false);
}

void HelloWorld::shatterSegment(const ShellSegment& segment, const engine::Node& ring) {
  const double pieces = static_cast<double>(segment.radius) * 2.0 * std::numbers::pi *
                        (static_cast<double>(segment.arcPitch) / (2.0 * std::numbers::pi)) /
                        static_cast<double>(kShardSpacing);
  if (pieces <= 0.0) return;
  const engine::Vec2 origin = segment.convertToWorldSpace({0.0f, 0.0f});
  float rho = ring.getRotation();
  if (rho > 360.0f) rho -= 360.0f;
  if (rho < 0.0f) rho += 360.0f;
  const engine::Color3B color = MapReader::getInstance()->colorForCode(segment.shellType);
  const float start = segment.startAngle - rho * engine::kRadiansPerDegree<float>;
  const float spacing = segment.arcPitch / static_cast<float>(pieces);
  for (int k = 0; k < pieces; ++k) {
    const float theta = start + spacing * static_cast<float>(k);
    const engine::Vec2 outward{std::cos(theta), std::sin(theta)};
    spawnParticlesAt(origin + outward * segment.radius, outward, color);
  }
}

void HelloWorld::weakenSegment(ShellSegment* segment) {
  segment->setShellType(kBreakableCode);
  segment->removeAllChildren();
  segment->addChild(
      createArcShape(kBreakableCode, segment->radius, segment->arcPitch - kSegmentGap, segment->startAngle));
}

bool HelloWorld::clearTerminationRing(engine::Node* ring, int ringIndex) {
  if (countDeadly(*ring) != static_cast<int>(ring->getChildrenCount())) return false;
  ring->removeFromParent();
  if (terminationMarker == nullptr) return true;
  const float halfWidth = terminationMarker->getContentSize().width * 0.5f;
  float scale = 0.0f;
  if (ringIndex > 0 && halfWidth > 0.0f) {
    const MapReader* reader = MapReader::getInstance();
    const float edge = LevelLimits::distance(
        static_cast<double>(reader->startRadius) +
        static_cast<double>(reader->getShellDistance()) * (ringIndex - 1) - 2.0 * reader->shellWidth);
    scale = edge / halfWidth;
  }
  terminationMarker->runAction(engine::ScaleTo::create(kMarkerShrinkTime, scale));
  return true;
}

void HelloWorld::reverseRing(engine::Node* ring, int ringIndex) {
  const MapReader* reader = MapReader::getInstance();
  const GameMap* map = reader->mapAt(mapIndex);
  if (map == nullptr || ringIndex >= static_cast<int>(map->rings.size())) return;
  const bool reversed = ring->getActionByTag(kRingReversedTurnTag) != nullptr;
  ring->stopActionByTag(reversed ? kRingReversedTurnTag : kRingTurnTag);
  const std::optional<LevelLimits::Turn> turn =
      LevelLimits::ringTurn(map->rings[static_cast<std::size_t>(ringIndex)]->speed, reader->shellSpeed);
  if (!turn) return;  // a ring that stands still has nothing to reverse
  engine::Action* action = engine::RepeatForever::create(
      engine::RotateBy::create(turn->seconds, (reversed ? 1.0f : -1.0f) * turn->degrees));
  action->setTag(reversed ? kRingTurnTag : kRingReversedTurnTag);
  ring->runAction(action);
}
