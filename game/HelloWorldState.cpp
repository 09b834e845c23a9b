// The game scene's state as the headless driver reports it.
#include "game/HelloWorldState.h"

#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/MapReader.h"

namespace {

// Segments follow child order and carry their tag as index, so list position need not equal index:
// children tagged 0 and 2 give two entries, with indexes 0 and 2. Children that are not segments
// are skipped.
HelloWorldState::Ring ringOf(const engine::Node& ring) {
  HelloWorldState::Ring state{ring.getRotation(), ring.getScale(), ring.getTag(), {}};
  for (const engine::Node* child : ring.getChildren()) {
    if (const auto* segment = dynamic_cast<const ShellSegment*>(child)) {
      state.segments.push_back(
          {segment->getTag(), segment->shellType, segment->startAngle, segment->arcPitch, segment->radius});
    }
  }
  return state;
}

/// The words of a tutorial band, joined in child order.
std::string bandText(const engine::Node& band) {
  std::string text;
  for (const engine::Node* child : band.getChildren()) {
    if (const auto* label = dynamic_cast<const engine::Label*>(child)) text += label->getString();
  }
  return text;
}

// Counts direct children by their own visible flag; a null node counts as 0.
int visibleChildren(const engine::Node* node) {
  int count = 0;
  if (node == nullptr) return count;
  for (const engine::Node* child : node->getChildren()) {
    if (child->isVisible()) ++count;
  }
  return count;
}

}  // namespace

// Copies values out of the scene, so the result stays valid after nodes are removed. The map,
// lines, balls, queue and shards nodes are used without a null check and must exist.
HelloWorldState captureState(const HelloWorld& game) {
  HelloWorldState state;
  state.mapIndex = game.mapIndex;
  // Without a reader these three keep their defaults of 0.
  if (const MapReader* reader = MapReader::getInstance()) {
    state.selectedSubmap = reader->selectedSubmap;
    state.selectedCategory = reader->selectedCategory;
    state.shellWidth = static_cast<float>(reader->shellWidth);
  }
  state.isTermination = game.isTermination;
  state.isRevert = game.isRevert;
  state.isExpansion = game.isExpansion;
  state.isGoRound = game.isGoRound;
  state.isColor = game.isColor;
  state.inputLocked = game.inputLocked;
  state.mapReady = game.mapReady;
  state.mapFresh = game.mapFresh;
  state.titleShown = game.titleShown;
  state.gameOverShown = game.gameOverShown;
  state.paused = game.paused;
  state.failReason = game.failReason;
  // The killer alone is not enough: the flash action must still be running on it, else failFlash
  // stays empty. A killer other than the centre sprite reports as "segment".
  if (game.failKiller && game.failKiller->getActionByTag(HelloWorld::kFailFlashActionTag) != nullptr) {
    state.failFlash = game.failKiller.get() == game.centerSprite ? "centre" : "segment";
  }
  state.continueUsed = game.continueUsed;
  state.continuePending = game.continuePending;
  state.ballInFlight = game.ballInFlight;
  state.launchHeight = game.launchHeight;
  state.expandedRings = game.expandedRings;
  for (const engine::Node* ring : game.mapNode->getChildren()) state.rings.push_back(ringOf(*ring));
  for (const engine::Node* line : game.linesNode->getChildren()) {
    state.lines.push_back({line->getTag(), static_cast<int>(line->getChildrenCount())});
  }
  for (const engine::Node* child : game.ballsNode->getChildren()) {
    const engine::Vec2 position = child->getPosition();
    const auto* ball = dynamic_cast<const Ball*>(child);
    // A child that is not a Ball still gets an entry, with colour code 0, so the list matches the
    // child count.
    state.balls.push_back({position, ball != nullptr ? ball->colorCode : 0});
  }
  for (const engine::Node* child : game.ballQueueNode->getChildren()) {
    // Queue children are placed in the queue node's own space; going through world space brings
    // them into the layer's.
    const engine::Vec2 position =
        game.convertToNodeSpace(game.ballQueueNode->convertToWorldSpace(child->getPosition()));
    const auto* ball = dynamic_cast<const Ball*>(child);
    state.waitingBalls.push_back({position, ball != nullptr ? ball->colorCode : 0});
  }
  state.ballQueue = static_cast<int>(game.ballQueueNode->getChildrenCount());
  if (game.mapTitleLabel != nullptr) state.mapTitle = game.mapTitleLabel->getString();
  if (const engine::Node* holder = game.getChildByTag(HelloWorld::kTutorialHolderTag)) {
    HelloWorldState::Tutorial tutorial{holder->getPositionY(), {}};
    for (const engine::Node* band : holder->getChildren()) tutorial.bands.push_back(bandText(*band));
    state.tutorial = tutorial;
  }
  if (game.overlayNode != nullptr) {
    // A closed band reports 0, which differs from no value at all: the band is built at scale 0
    // and opens to 1 on a clear.
    if (const engine::Node* band = game.overlayNode->getChildByTag(HelloWorld::kStageClearedBandTag)) {
      state.stageClearedScaleY = band->getScaleY();
    }
  }
  // While the box slides out, it is still visible but its menu is already disabled, because
  // setGameOver disables the menu at once and hides the box only after the slide.
  if (game.gameOverBox != nullptr) {
    state.gameOver = HelloWorldState::GameOver{
        game.gameOverBox->isVisible(), game.gameOverBox->getPositionY(),
        game.gameOverMenu != nullptr && game.gameOverMenu->isEnabled(),
        game.continueLabel != nullptr ? game.continueLabel->getString() : std::string()};
  }
  if (game.ratingBox != nullptr) state.ratingBox = game.ratingBox->isVisible();
  state.shards = static_cast<int>(game.shardsNode->getChildrenCount());
  state.poolInUse = visibleChildren(game.particleBatch);
  return state;
}
