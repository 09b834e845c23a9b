// Map construction: rings of arc segments, sliding lines, the launcher, the
// waiting balls, the markers, and the rebuild of an expanded ring.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "common/Screen.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/Ball.h"
#include "game/ColourPatterns.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/GameMap.h"
#include "level/GameMapLine.h"
#include "level/GameMapRing.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// The gap between segments, for the arcs computed in double precision.
constexpr double kGap = 0.06;
/// Seconds between the appearance of two neighbouring rings.
constexpr float kRingAppearStagger = 0.2f;
constexpr float kRingAppearTime = 0.5f;
/// Line nodes lean by this many degrees (clockwise).
constexpr float kLineLean = 15.0f;
/// Where a falling line goes (y) and how long the first one takes.
constexpr float kLineFallY = -200.0f;
constexpr float kLineFallTime = 0.3f;
constexpr float kLineStagger = 0.1f;
/// Waiting colour balls stand this many ball heights apart.
constexpr float kBallColumnPitch = 1.7f;
/// The launcher's distance from the field centre, in visible widths.
constexpr float kLauncherReach = 0.4f;

/// Where one segment of a ring lies and what it is.
struct SegmentLayout {
  int code;
  float arc;         // visible arc (radians)
  float startAngle;  // radians counter-clockwise
};

/// Plain ring: k equal arcs of 2 pi / k - 0.06 and pitch arc + 0.06 (only the
/// first LevelLimits::kMaxSegments are built).
std::vector<SegmentLayout> plainLayout(const GameMapRing& ring) {
  std::vector<SegmentLayout> layout;
  const std::size_t count = ring.segments.size();
  if (count == 0) {
    return layout;
  }
  const auto arc = static_cast<float>(kTwoPi / static_cast<double>(count) - kGap);
  for (std::size_t j = 0; j < LevelLimits::capped(count, LevelLimits::kMaxSegments); ++j) {
    layout.push_back({ring.segments[j], arc, (arc + HelloWorld::kSegmentGap) * static_cast<float>(j)});
  }
  return layout;
}

/// Colour ring: arcs in proportion to the sizes, each start where the last
/// pitch ended. Sizes that do not add up to a positive sum give no ring (the
/// sum is taken in 64 bits: no overflow); only the first
/// LevelLimits::kMaxSegments are built.
std::vector<SegmentLayout> colourLayout(const GameMapRing& ring) {
  std::vector<SegmentLayout> layout;
  long long sum = 0;
  for (const engine::RefPtr<GameMapColorSegment>& segment : ring.colorSegments) {
    sum += segment->size;
  }
  if (sum <= 0) {
    return layout;
  }
  float start = 0.0f;
  const std::size_t count = LevelLimits::capped(ring.colorSegments.size(), LevelLimits::kMaxSegments);
  for (std::size_t j = 0; j < count; ++j) {
    const GameMapColorSegment* segment = ring.colorSegments[j].get();
    const auto arc =
        static_cast<float>(static_cast<double>(segment->size) / static_cast<double>(sum) * kTwoPi - kGap);
    layout.push_back({segment->colorCode, arc, start});
    start += arc + HelloWorld::kSegmentGap;
  }
  return layout;
}

}  // namespace

// --- building a map ---------------------------------------------------------------------

void HelloWorld::createMap(int index, engine::Node* rings) {
  MapReader* reader = MapReader::getInstance();
  GameMap* map = reader->mapAt(index);
  if (titleShown || map == nullptr) {
    return;
  }
  ballInFlight = false;
  continueUsed = false;
  touchDown = false;
  failReason.clear();
  reader->currentMapIndex = index;
  isTermination = (map->flags & FlagTermination) != 0;
  isRevert = (map->flags & FlagRevert) != 0;
  isExpansion = (map->flags & FlagExpansion) != 0;
  isGoRound = (map->flags & FlagGoRound) != 0;

  placeLauncher(*map);
  ballQueueNode->removeAllChildren();
  isColor = (map->flags & FlagColor) != 0;
  terminationMarker->setVisible(isTermination);
  revertMarker->setVisible(isRevert);
  mapReady = true;
  addWaitingBalls(*map);
  letLinesFall();

  const auto ringCount = static_cast<int>(LevelLimits::capped(map->rings.size(), LevelLimits::kMaxRings));
  const double distance = reader->getShellDistance();
  showMarkers(ringCount);
  for (int i = 0; i < ringCount; ++i) {
    const GameMapRing& ring = *map->rings[static_cast<std::size_t>(i)];
    const float radius =
        LevelLimits::distance(reader->startRadius + (isExpansion ? 0.0 : distance * static_cast<double>(i)));
    engine::Node* ringNode = createRingNode(ring, radius, nullptr);
    startRingTurning(ringNode, ring.speed);
    ringNode->setScale(0.0f);
    const bool shown = !isExpansion || i == ringCount - 1;
    if (shown) {
      const float wait =
          isExpansion ? kRingAppearStagger : static_cast<float>(ringCount - 1 - i) * kRingAppearStagger;
      ringNode->runAction(engine::Sequence::create(
          {engine::DelayTime::create(wait),
           engine::EaseExponentialIn::create(engine::ScaleTo::create(kRingAppearTime, 1.0f))}));
    }
    rings->addChild(ringNode, i);
  }

  const std::size_t lineCount = LevelLimits::capped(map->lines.size(), LevelLimits::kMaxLines);
  for (std::size_t j = 0; j < lineCount; ++j) {
    linesNode->addChild(createLineNode(map->lines[j].get(), static_cast<int>(j)));
  }

  if (isExpansion) {
    expandCounterLabel->setString(std::to_string(ringCount));
    expandCounterLabel->setVisible(true);
    expandedRings = 0;
    unlockInputAfter(kRingAppearStagger);
  } else {
    expandCounterLabel->setVisible(false);
    unlockInputAfter(std::min(static_cast<float>(ringCount) * kRingAppearStagger, 2.0f * kRingAppearStagger));
  }
}

// On go-round maps the launcher circles the field centre at 0.4 x W, one
// turn every |rotateSpeed x radialSpeed| seconds (clockwise when positive).
// A period that is 0 or not a number stands it still too. Elsewhere it stands still at the layer's origin,
// unturned, so that the column of waiting colour balls stands upright.
void HelloWorld::placeLauncher(const GameMap& map) {
  launcherPivot->stopAllActions();
  if (!isGoRound) {
    launcherArm->setPosition(0.0f, 0.0f);
    launcherPivot->setPosition(0.0f, 0.0f);
    launcherPivot->setRotation(0.0f);
    return;
  }
  const float width = visibleSize().width;
  launcherArm->setPosition(0.0f, -kLauncherReach * width);
  launcherPivot->setPosition(fieldCenter());
  const std::optional<float> period =
      LevelLimits::period(map.rotateSpeed * MapReader::getInstance()->radialSpeed);
  if (period) {
    launcherPivot->runAction(engine::RepeatForever::create(
        engine::RotateBy::create(std::fabs(*period), *period >= 0.0f ? 360.0f : -360.0f)));
  }
}

// Colour maps wait with their balls in a column, the next one on top; a
// go-round map has its one ball at the launcher; other maps make theirs when
// they shoot.
void HelloWorld::addWaitingBalls(const GameMap& map) {
  const engine::Size visible = visibleSize();
  if (isColor) {
    int position = 0;
    const std::size_t count = LevelLimits::capped(map.colorBalls.size(), LevelLimits::kMaxColorBalls);
    for (std::size_t i = 0; i < count; ++i) {
      const int code = map.colorBalls[i];
      Ball* ball = Ball::createBall();
      if (ball == nullptr) {
        return;
      }
      ball->colorCode = code;
      ball->setColor(MapReader::getInstance()->colorForCode(code));
      ColourPatterns::markBall(ball, code, ball->getColor());
      const float below = kBallColumnPitch * ball->getContentSize().height * static_cast<float>(position++);
      if (isGoRound) {
        ball->setPosition(0.0f, -below);
      } else {
        ball->setPosition(visible.width * 0.5f, visible.height / 5.0f - below);
      }
      ballQueueNode->addChild(ball);
    }
  } else if (isGoRound) {
    putBallOnLauncher();
  }
}

// The termination marker grows to the inner edge of the outermost ring less
// one ring width.
void HelloWorld::showMarkers(int ringCount) {
  if (!isTermination) {
    return;
  }
  const MapReader* reader = MapReader::getInstance();
  const float reach = LevelLimits::distance(static_cast<double>(reader->startRadius) +
                                            static_cast<double>(ringCount - 1) * reader->getShellDistance() -
                                            2.0 * reader->shellWidth);
  const float halfWidth = terminationMarker->getContentSize().width * 0.5f;
  terminationMarker->stopAllActions();
  terminationMarker->setScale(0.0f);
  terminationMarker->runAction(engine::ScaleTo::create(0.5f, halfWidth > 0.0f ? reach / halfWidth : 0.0f));
}

void HelloWorld::letLinesFall() {
  const std::vector<engine::Node*> lines = linesNode->getChildren();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::Node* line = lines[i];
    if (line->getTag() == kLeavingLineTag) {
      continue;
    }
    line->setTag(kLeavingLineTag);
    line->stopAllActions();
    line->runAction(engine::Sequence::create(
        {engine::EaseExponentialIn::create(engine::MoveTo::create(
             kLineFallTime + static_cast<float>(i) * kLineStagger, {line->getPositionX(), kLineFallY})),
         engine::RemoveSelf::create()}));
  }
}

void HelloWorld::unlockInputAfter(float seconds) {
  scheduleOnce([this](float) { inputLocked = false; }, seconds, "unlockInput");
}

// --- rings -----------------------------------------------------------------------------------

engine::Node* HelloWorld::createRingNode(const GameMapRing& ring, float radius,
                                         const engine::Node* survivors) {
  engine::Node* ringNode = engine::Node::create();
  ringNode->setTag(0);
  const std::vector<SegmentLayout> layout = isColor ? colourLayout(ring) : plainLayout(ring);
  for (std::size_t j = 0; j < layout.size(); ++j) {
    const int index = static_cast<int>(j);
    if (survivors != nullptr && survivors->getChildByTag(index) == nullptr) {
      continue;  // broken: stays broken
    }
    addArcSegment(ringNode, index, layout[j].code, radius, layout[j].arc, layout[j].startAngle);
  }
  return ringNode;
}

void HelloWorld::addArcSegment(engine::Node* ringNode, int index, int code, float radius, float arc,
                               float startAngle) {
  ShellSegment* segment = ShellSegment::create();
  if (segment == nullptr) {
    return;
  }
  segment->radius = radius;
  segment->arcPitch = arc + kSegmentGap;
  segment->startAngle = startAngle;
  segment->setShellType(code);
  segment->setTag(index);
  segment->addChild(createArcShape(code, radius, arc, startAngle));
  ringNode->addChild(segment, 0);
}

engine::DrawNode* HelloWorld::createArcShape(int code, float radius, float arc, float startAngle) {
  engine::DrawNode* shape = engine::DrawNode::create(2.0f);
  const engine::Color4F colour = GameMapRing::getSegmentColorForCode(code);
  getArcPoly(kArcStep, radius, arc, startAngle, shape, colour);
  if (ColourPatterns::shown()) {
    ColourPatterns::addArcMarks(shape, code, LevelLimits::distance(static_cast<double>(radius)),
                                LevelLimits::distance(MapReader::getInstance()->shellWidth), arc, startAngle,
                                engine::toColor3B(colour));
  }
  return shape;
}

engine::DrawNode* HelloWorld::createLineShape(int code, engine::Size size) {
  engine::DrawNode* shape = engine::DrawNode::create(2.0f);
  const engine::Color4F colour = GameMapRing::getSegmentColorForCode(code);
  shape->drawSolidRect({0.0f, 0.0f}, {size.width, size.height}, colour);
  if (ColourPatterns::shown()) ColourPatterns::addRectMarks(shape, code, size, engine::toColor3B(colour));
  return shape;
}

// Every segment's shape is drawn anew from its fields (a weakened double
// segment as the breakable one it is now), every waiting and flying ball
// gains or loses its symbol.
void HelloWorld::followPatternOption() {
  for (engine::Node* ring : mapNode->getChildren()) {
    for (engine::Node* child : ring->getChildren()) {
      auto* segment = static_cast<ShellSegment*>(child);
      segment->removeAllChildren();
      segment->addChild(createArcShape(segment->shellType, segment->radius, segment->arcPitch - kSegmentGap,
                                       segment->startAngle));
    }
  }
  for (engine::Node* line : linesNode->getChildren()) {
    for (engine::Node* child : line->getChildren()) {
      auto* segment = static_cast<ShellSegment*>(child);
      segment->removeAllChildren();
      segment->addChild(createLineShape(segment->shellType, segment->getContentSize()));
    }
  }
  for (engine::Node* holder : {ballQueueNode, ballsNode}) {
    for (engine::Node* child : holder->getChildren()) {
      auto* ball = static_cast<Ball*>(child);
      ColourPatterns::markBall(ball, ball->colorCode, ball->getColor());
    }
  }
}

// Tagged, so that a revert hit finds the turn it reverses. A turn that
// LevelLimits refuses leaves the ring standing still.
void HelloWorld::startRingTurning(engine::Node* ringNode, float speed) {
  const std::optional<LevelLimits::Turn> turn =
      LevelLimits::ringTurn(speed, MapReader::getInstance()->shellSpeed);
  if (!turn) {
    return;
  }
  engine::Action* action =
      engine::RepeatForever::create(engine::RotateBy::create(turn->seconds, turn->degrees));
  action->setTag(kRingTurnTag);
  ringNode->runAction(action);
}

// The band from radius - shellWidth to radius, in pieces of at most `step`
// points of outer arc, two triangles each (at most LevelLimits::kMaxArcPieces);
// its ends lie on rays from the centre.
void HelloWorld::getArcPoly(unsigned step, float radius, float arc, float startAngle,
                            engine::DrawNode* drawNode, engine::Color4F color) {
  radius = LevelLimits::distance(static_cast<double>(radius));
  const double pieces = std::min(std::ceil(static_cast<double>(radius) * kTwoPi *
                                           (static_cast<double>(arc) / kTwoPi) / static_cast<double>(step)),
                                 static_cast<double>(LevelLimits::kMaxArcPieces));
  if (!(pieces > 0.0) || !std::isfinite(startAngle)) {
    return;  // nothing to draw, also for an arc that is not a number
  }
  const float inner = radius - LevelLimits::distance(MapReader::getInstance()->shellWidth);
  const float delta = arc / static_cast<float>(pieces);
  const auto count = static_cast<int>(pieces);
  auto outerAt = [radius](float angle) {
    return engine::Vec2{radius * std::cos(angle), radius * std::sin(angle)};
  };
  auto innerAt = [inner](float angle) {
    return engine::Vec2{inner * std::cos(angle), inner * std::sin(angle)};
  };
  for (int q = 0; q < count; ++q) {
    const float from = startAngle + delta * static_cast<float>(q);
    const float to = from + delta;
    drawNode->drawTriangle(outerAt(to), innerAt(to), innerAt(from), color);
    drawNode->drawTriangle(outerAt(to), innerAt(from), outerAt(from), color);
  }
}

// --- lines --------------------------------------------------------------------------------------

// k segments of width w with a gap of 3 % of the pitch slide left forever and
// wrap from -w to the wrap length T; one loop takes the line's `speed` seconds.
// A line whose speed is not above 0 or not a number stands still; only its
// first LevelLimits::kMaxSegments segments are built.
engine::Node* HelloWorld::createLineNode(GameMapLine* line, int index) {
  const engine::Size visible = visibleSize();
  engine::Node* lineNode = engine::Node::create();
  const std::size_t count = LevelLimits::capped(line->segments.size(), LevelLimits::kMaxSegments);
  const std::optional<float> loopSeconds = LevelLimits::period(line->speed);
  const bool slides = loopSeconds && *loopSeconds > 0.0f;
  float width = 0.0f;
  if (count >= 2) {
    const float pitch = visible.width / static_cast<float>(count - 1);
    const float gap = pitch * 0.03f;
    width = pitch - gap;
    const float wrap = (pitch + gap) * static_cast<float>(count);
    const float loop = width + wrap;
    const float height = LevelLimits::distance(MapReader::getInstance()->shellWidth);
    for (std::size_t i = 0; i < count; ++i) {
      ShellSegment* segment = ShellSegment::create();
      if (segment == nullptr) {
        continue;
      }
      const int code = line->segments[i];
      segment->setShellType(code);
      engine::DrawNode* shape = createLineShape(code, {width, height});
      const float x = pitch * static_cast<float>(i) - width;
      segment->setPosition(x, 0.0f);
      segment->setContentSize({width, height});
      segment->setTag(static_cast<int>(i));
      segment->addChild(shape);
      lineNode->addChild(segment);
      if (slides) {
        segment->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(*loopSeconds * (width + x) / loop, {-width, 0.0f}),
             engine::Place::create({wrap, 0.0f}),
             engine::MoveTo::create(*loopSeconds * (wrap - x) / loop, {x, 0.0f})})));
      }
    }
  }
  lineNode->setPosition(0.0f, 0.0f);
  lineNode->runAction(engine::EaseExponentialIn::create(
      engine::MoveTo::create(static_cast<float>(index) * 0.1f + 0.4f,
                             {0.0f, LevelLimits::linePosition(line->position) * visible.height * 0.6f})));
  lineNode->setRotation(kLineLean);
  lineNode->setTag(static_cast<int>(width));
  return lineNode;
}

// --- rebuilding an expanded ring -----------------------------------------------------------------

// The expansion step leaves the ring's index in its tag (a revert hit keeps
// its sense in the turn's action tag instead).
void HelloWorld::recalcShell(engine::Node* ring) {
  const GameMap* map = MapReader::getInstance()->mapAt(mapIndex);
  const int ringIndex = ring->getTag();
  if (map == nullptr || ring->getParent() != mapNode || ringIndex < 0 ||
      static_cast<std::size_t>(ringIndex) >= map->rings.size()) {
    return;
  }
  const MapReader* reader = MapReader::getInstance();
  const auto ringCount = static_cast<int>(mapNode->getChildrenCount());
  const float radius =
      LevelLimits::distance(static_cast<double>(reader->startRadius) +
                            static_cast<double>(reader->getShellDistance()) *
                                static_cast<double>(expandedRings + ringIndex - ringCount + 1));
  const GameMapRing& data = *map->rings[static_cast<std::size_t>(ringIndex)];
  engine::Node* rebuilt = createRingNode(data, radius, ring);
  rebuilt->setRotation(ring->getRotation());
  startRingTurning(rebuilt, data.speed);
  mapNode->addChild(rebuilt, ringIndex);
  ring->removeFromParent();
}
