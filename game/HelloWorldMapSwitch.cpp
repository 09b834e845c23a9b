// The game scene's map switch: the title label slides, the old rings leave,
// the new map is built, the tutorial comes where due.
#include <array>
#include <string>

#include "common/ModeNames.h"
#include "common/TextFit.h"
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

bool isTutorialMap(int index) {
  for (const int map : kTutorialMaps) {
    if (map == index) return true;
  }
  return false;
}

}  // namespace

// Nothing of one map touches the next: a clear still animating is settled,
// no ball of the old map flies on, and the game-over box closes, so the new
// map starts fresh with its own continue.
void HelloWorld::endPlayOfOldMap() {
  settleClear();
  ballsNode->removeAllChildren();
  setGameOver(false);
  continuePending = false;
}

void HelloWorld::loadMap(int index, bool force) {
  MapReader* reader = MapReader::getInstance();
  const GameMap* map = reader->mapAt(index);
  if ((index == mapIndex && !force) || map == nullptr) {
    return;  // an index that names no map (nothing selected) leaves the scene as it is
  }
  const float width = engine::Director::getInstance().getVisibleSize().width;
  endPlayOfOldMap();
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
  fitToWidth(mapTitleLabel, hudTitleRoom());
  keepReadable(mapTitleLabel, currentScheme().shellType1, reader->backgroundColorForMap(index));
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
  // continue asked to skip it once. A map that shows none lowers the bands
  // another map may have left up.
  const bool terminationChanges = isTermination != ((map->flags & FlagTermination) != 0);
  if (!terminationChanges && skipTutOnce) {
    skipTutOnce = false;
    lowerTutorial();
  } else if (terminationChanges || isTutorialMap(mapIndex)) {
    createTutText();
  } else {
    lowerTutorial();
  }
}
