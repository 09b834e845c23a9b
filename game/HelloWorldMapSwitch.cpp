// The game scene's map switch, its frame step, its polls of the host and the
// drifting background pentagons.
#include <array>
#include <cstdlib>
#include <string>

#include "common/HostCalls.h"
#include "common/ModeNames.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"
#include "level/GameMap.h"
#include "level/MapReader.h"

namespace {

/// How far the title labels slide (points) and how long it takes (seconds).
constexpr float kTitleSlide = 150.0f;
constexpr float kTitleSlideTime = 0.5f;
/// Rings shrink away one after the other; the new map is built after this.
constexpr float kRingLeaveStagger = 0.1f;
constexpr float kRingLeaveTime = 0.25f;
constexpr float kBuildDelay = 0.45f;
/// The maps whose loading shows the tutorial.
constexpr std::array<int, 16> kTutorialMaps = {0,  10,  20,  30,  40,  50,  65,  80,
                                               95, 110, 125, 149, 199, 249, 299, 349};
/// A pentagon's first scale by how many pentagons there are then (1 to 17);
/// any other count gives kPentagonSmallScale.
constexpr std::array<float, 17> kPentagonScales = {1.0f,      0.78125f, 0.5f,    0.25f,   0.125f, 0.0625f,
                                                   0.046875f, 0.5f,     0.25f,   0.25f,   0.125f, 0.125f,
                                                   0.125f,    0.0625f,  0.0625f, 0.0625f, 0.0625f};
constexpr float kPentagonSmallScale = 0.046875f;

bool isTutorialMap(int index) {
  for (const int map : kTutorialMaps) {
    if (map == index) return true;
  }
  return false;
}

/// A uniform draw of rand() mod `range` (range > 0), as a float.
float randomBelow(int range) {
  return static_cast<float>(std::rand() % range);
}

}  // namespace

// --- map switch ---------------------------------------------------------------------------

void HelloWorld::loadMap(int index, bool force) {
  MapReader* reader = MapReader::getInstance();
  const GameMap* map = reader->mapAt(index);
  if ((index == mapIndex && !force) || map == nullptr) {
    return;  // an index that names no map (nothing selected) leaves the scene as it is
  }
  const float width = engine::Director::getInstance().getVisibleSize().width;
  mapFresh = true;
  const int old = mapIndex;
  mapIndex = index;

  // The old title leaves towards one side while the new one comes in from
  // the other: to the right for a lower map, to the left for a higher one.
  const float slide = index < old ? kTitleSlide : -kTitleSlide;
  if (mapTitleLabel != nullptr) {
    mapTitleLabel->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(kTitleSlideTime, {slide, 0.0f}),
                                engine::FadeTo::create(kTitleSlideTime, 0)}),
         engine::RemoveSelf::create()}));
  }
  const std::string title =
      std::string(categoryName(reader->selectedCategory)) + " " + std::to_string(reader->selectedSubmap + 1);
  mapTitleLabel = engine::Label::createWithTTF(title, kFont, 72.0f);
  mapTitleLabel->setColor(currentScheme().shellType1);
  mapTitleLabel->setPosition(width * 0.5f - slide, -90.0f);
  mapTitleLabel->setOpacity(0);
  mapTitleLabel->runAction(engine::Spawn::create({engine::MoveBy::create(kTitleSlideTime, {slide, 0.0f}),
                                                  engine::FadeTo::create(kTitleSlideTime, 255)}));
  hudNode->addChild(mapTitleLabel, 1);

  if (mapReady) {
    inputLocked = true;
    mapReady = false;
    const std::vector<engine::Node*> rings = mapNode->getChildren();
    for (std::size_t i = 0; i < rings.size(); ++i) {
      rings[i]->runAction(engine::Sequence::create(
          {engine::DelayTime::create(static_cast<float>(i) * kRingLeaveStagger),
           engine::ScaleTo::create(kRingLeaveTime, 0.0f), engine::RemoveSelf::create()}));
    }
    stopActionByTag(kMapBuildActionTag);
    engine::Action* build =
        engine::Sequence::create({engine::DelayTime::create(kBuildDelay),
                                  engine::CallFunc::create([this] { createMap(mapIndex, mapNode); })});
    build->setTag(kMapBuildActionTag);
    runAction(build);
  }

  // The tutorial comes when the termination rule changes (isTermination still
  // holds the previous map's flag here), else on the listed maps unless a
  // continue asked to skip it once.
  const bool terminationChanges = isTermination != ((map->flags & FlagTermination) != 0);
  if (!terminationChanges && skipTutOnce) {
    skipTutOnce = false;
  } else if (terminationChanges || isTutorialMap(mapIndex)) {
    createTutText();
  }
}

// --- frame step -----------------------------------------------------------------------------

// Fires the requested shot, then moves every flying ball once, in child
// order, also when a ball before it leaves ballsNode during its move.
void HelloWorld::ballListUpdater(float dt) {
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
}

// --- host polls -------------------------------------------------------------------------------

void HelloWorld::updateBannerHeight(float /*dt*/) {
  const float height = engine::Director::getInstance().getVisibleSize().height;
  const int launch = HostCalls::bannerLaunchHeight(height);
  if (launch != 0) {
    launchHeight = launch;
    unschedule("updateBannerHeight");
  }
}

void HelloWorld::updateCloseStatus(float /*dt*/) {
  if (HostCalls::getCloseReq()) {
    engine::Director::getInstance().end();
  }
}

// --- background pentagons -------------------------------------------------------------------------

// A pentagon drifts in steps of (vx, vy) x 5 every o / 30 s and turns once
// every o x 3.95 s; when it has left the screen it bounces back in: through
// the left or right edge vx turns, through the top or bottom vy.
void HelloWorld::update5Eck(engine::Node* pentagon) {
  if (pentagon->getChildrenCount() == 0) {
    return;  // not a pentagon: it has no velocity holder
  }
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  const float width = visible.width;
  const float height = visible.height;
  engine::Node* velocityHolder = pentagon->getChildren().front();
  engine::Vec2 velocity = velocityHolder->getPosition() / 100.0f;
  engine::Vec2 position = pentagon->getPosition();

  if (velocity == engine::Vec2{0.0f, 0.0f}) {
    position.x = randomBelow(static_cast<int>(width) - 2) + 1.0f;
    position.y = randomBelow(static_cast<int>(height) - 2) + 1.0f;
    const std::size_t count = pentagonsNode->getChildrenCount();
    pentagon->setScale(count >= 1 && count <= kPentagonScales.size() ? kPentagonScales[count - 1]
                                                                     : kPentagonSmallScale);
    velocity.x = randomBelow(100) / 100.0f;
    velocity.y = randomBelow(100) / 100.0f;
  } else {
    if (position.y > 0.0f && position.y < height) velocity.x = -velocity.x;
    if (position.x > 0.0f && position.x < width) velocity.y = -velocity.y;
    if (position.x <= 0.0f) position.x = 1.0f;
    if (position.x >= width) position.x = width - 1.0f;
    if (position.y <= 0.0f) position.y = 1.0f;
    if (position.y >= height) position.y = height - 1.0f;
  }
  pentagon->setPosition(position);
  velocityHolder->setPosition(velocity * 100.0f);

  const float pace = randomBelow(100) / 100.0f + 1.0f;
  const float turn = std::rand() % 2 == 0 ? 360.0f : -360.0f;
  pentagon->runAction(engine::RepeatForever::create(engine::RotateBy::create(pace * 3.95f, turn)));
  pentagon->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::MoveBy::create(pace / 30.0f, velocity * 5.0f),
                                engine::CallFunc::create([this, pentagon, width, height] {
                                  const engine::Vec2 at = pentagon->getPosition();
                                  if (at.x <= 0.0f || at.x >= width || at.y <= 0.0f || at.y >= height) {
                                    pentagon->stopAllActions();
                                    update5Eck(pentagon);
                                  }
                                })})));
}
