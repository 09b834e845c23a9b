// Stage cleared, game over and continue: the "STAGE CLEARED" band, the
// game-over box and its buttons, and the start of the next map.
#include <algorithm>
#include <cassert>

#include "common/HostCalls.h"
#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "level/ColorScheme.h"
#include "level/MapReader.h"

using engine::Color4B;
using engine::Vec2;

namespace {

constexpr int kFontSize = 72;                  // before uiScale
constexpr float kBandRise = 217.6f;            // band's middle above the field centre, before uiScale
constexpr float kBandDelay = 0.2f;             // seconds before the band opens or closes
constexpr float kBandTime = 0.5f;              // seconds the band takes to open or close
constexpr float kBoxSlideTime = 0.7f;          // seconds the game-over box takes to slide
constexpr float kStartButtonTime = 0.5f;       // seconds the start button takes to grow or shrink
constexpr float kPlayTargetScale = 0.421875f;  // the centre target's scale during play
constexpr float kHudButtonY = -90.0f;          // the back button's centre below the top, before uiScale
constexpr float kButtonGap = 20.0f;            // points between the game-over buttons, and at the sides

const char* const kSuccessSound = "success1.mp3";

/// A colour layer of `size` in `color`, as a button image of the game-over box,
/// with `label` at its centre.
engine::LayerColor* createBoxButton(engine::Color3B color, engine::Size size, engine::Label* label) {
  engine::LayerColor* button = engine::LayerColor::create(Color4B(color, 255), size.width, size.height);
  label->setPosition(size.width * 0.5f, size.height * 0.5f);
  button->addChild(label);
  return button;
}

}  // namespace

// --- building --------------------------------------------------------------------

void HelloWorld::createStageClearedBand() {
  const engine::Size visible = visibleSize();
  const ColorScheme scheme = currentScheme();
  engine::Label* label = engine::Label::createWithTTF("STAGE CLEARED", kFont, interfaceFontSize(kFontSize));
  const float height = 1.5f * label->getContentSize().height;
  fitToWidth(label, screenTextRoom());
  keepReadable(label, engine::Color3B::white(), scheme.button);
  engine::LayerColor* band = engine::LayerColor::create(Color4B(scheme.button, 255), visible.width, height);
  band->setIgnoreAnchorPointForPosition(false);
  band->setAnchorPoint({0.0f, 0.5f});
  // Where the screen is so tall that the band would reach the HUD buttons,
  // it comes down to just below them.
  const float hudBottom =
      std::min(visible.height + kHudButtonY * uiScale - backButton->getContentSize().height * 0.5f,
               skipButton->getPositionY() + visible.height - skipButton->getContentSize().height * 0.5f);
  band->setPosition(0.0f,
                    std::min(fieldCenter().y + kBandRise * uiScale, hudBottom - kTextMargin - height * 0.5f));
  band->setScaleY(0.0f);
  label->setPosition(visible.width * 0.5f, height * 0.5f);
  band->addChild(label);
  overlayNode->addChild(band, 0, kStageClearedBandTag);
}

void HelloWorld::createGameOverBox() {
  const engine::Size visible = visibleSize();
  const ColorScheme scheme = currentScheme();
  const float fontSize = interfaceFontSize(kFontSize);
  engine::Label* title = engine::Label::createWithTTF("GAME OVER", kFont, fontSize);
  // The buttons are sized for this two-line text; the button shows "Continue".
  continueLabel = engine::Label::createWithTTF("    Continue\n(short video)", kFont, fontSize);
  engine::Label* restartLabel = engine::Label::createWithTTF("Restart", kFont, fontSize);

  const engine::Size continueSize = continueLabel->getContentSize();
  const engine::Size restartSize = restartLabel->getContentSize();
  // Each button keeps to its half of the screen (a gap between the two and
  // at the sides), and each text to its button less a margin.
  const float buttonWidth =
      std::min(1.3f * std::max(continueSize.width, restartSize.width), visible.width * 0.5f - kButtonGap);
  const engine::Size buttonSize{buttonWidth, 1.3f * std::max(continueSize.height, restartSize.height)};
  for (engine::Label* label : {continueLabel, restartLabel}) {
    fitToWidth(label, buttonWidth - 2.0f * kTextMargin);
  }
  fitToWidth(title, screenTextRoom());
  engine::LayerColor* continueButton = createBoxButton(scheme.shellType2, buttonSize, continueLabel);
  engine::LayerColor* restartButton = createBoxButton(scheme.shellType2, buttonSize, restartLabel);

  const float titleHeight = title->getContentSize().height;
  const float boxHeight = 1.5f * titleHeight + 1.3f * buttonSize.height;
  gameOverBox = engine::LayerColor::create(Color4B(scheme.button, 255), visible.width, boxHeight);
  title->setPosition(visible.width * 0.5f, 1.3f * buttonSize.height + 0.75f * titleHeight);
  gameOverBox->addChild(title, 0, kGameOverLabelTag);

  // Each layer is both images of its item: no pressed look.
  engine::MenuItem* continueItem = engine::MenuItem::create(
      continueButton, continueButton, [this](engine::MenuItem*) { gameOverButton1Pressed(); });
  continueItem->setName("continue");
  continueItem->setPosition(visible.width * 0.25f, 0.0f);
  engine::MenuItem* restartItem = engine::MenuItem::create(
      restartButton, restartButton, [this](engine::MenuItem*) { gameOverButton2Pressed(); });
  restartItem->setName("restart");
  restartItem->setPosition(visible.width * 0.75f, 0.0f);
  gameOverMenu = engine::Menu::createWithItems({continueItem, restartItem});
  gameOverMenu->setAnchorPoint({0.0f, 0.0f});
  gameOverMenu->setPosition(0.0f, 0.65f * buttonSize.height);
  gameOverBox->addChild(gameOverMenu);

  gameOverBox->setPosition(0.0f, visible.height * 0.5f - boxHeight * 0.5f);
  gameOverBox->setVisible(false);
  gameOverMenu->setEnabled(false);
  gameOverShown = false;
  addChild(gameOverBox, 999999);
  continueLabel->setString("Continue");
  createFailReasonLabel(buttonSize.height, titleHeight);
}

engine::Node* HelloWorld::stageClearedBand() const {
  return overlayNode->getChildByTag(kStageClearedBandTag);
}

// --- stage cleared and the next map ------------------------------------------------

void HelloWorld::stageCleared() {
  MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  winningBall = nullptr;  // the burst has taken it away
  recordClear();
  expandCounterLabel->setVisible(false);
  playSoundEffect(kSuccessSound);
  mapIndex = reader->nextMapIDInWorld();
  if (mapIndex == -1) {  // the end of the mode list, or a section still locked
    topMenuLeftPressed();
    return;
  }
  reader->currentMapIndex = mapIndex;
  showStartButton();
  updateAllColors();
  moveStageClearedBand(1.0f);
  letLinesFall();
  mapNode->removeAllChildren();
  // inputLocked stays set: the scene waits for the start button.
}

void HelloWorld::recordClear() {
  if (GameMap* map = MapReader::getInstance()->mapAt(mapIndex)) map->done();
  levelEndRatingBox(true);
}

void HelloWorld::settleClear() {
  if (winningBall == nullptr) return;
  // The animation's end would run the burst and stageCleared; neither comes now.
  winningBall->stopAllActions();
  winningBall->removeFromParent();
  winningBall = nullptr;
  recordClear();
  expandCounterLabel->setVisible(false);
}

void HelloWorld::menuButtonPlayPressed() {
  playSoundEffect(kClickSound);
  inputLocked = true;
  moveStageClearedBand(0.0f);
  const MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  HostCalls::sendStartMap(reader->selectedSubmap, reader->selectedCategory);
  hideStartButton();
  loadMap(mapIndex, true);
}

void HelloWorld::showStartButton() {
  titleStartItem->setEnabled(true);
  titleStartItem->stopAllActions();
  scaleCentreTarget(1.0f);
  titleStartItem->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kStartButtonTime, 1.0f)));
}

void HelloWorld::hideStartButton() {
  titleStartItem->setEnabled(false);
  titleStartItem->stopAllActions();
  scaleCentreTarget(kPlayTargetScale);
  titleStartItem->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kStartButtonTime, 0.0f)));
}

// Only the target's scale is replaced: a tint to the next map's colours that
// is still running (a start pressed within 0.4 s of a clear) goes on to its end.
void HelloWorld::scaleCentreTarget(float scale) {
  centerSprite->stopActionByTag(kTargetScaleActionTag);
  engine::Action* grow = engine::EaseBackInOut::create(engine::ScaleTo::create(kStartButtonTime, scale));
  grow->setTag(kTargetScaleActionTag);
  centerSprite->runAction(grow);
}

void HelloWorld::moveStageClearedBand(float scaleY) {
  stageClearedBand()->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kBandDelay),
       engine::EaseBackIn::create(engine::ScaleTo::create(kBandTime, 1.0f, scaleY))}));
}

// --- game over, continue, restart ----------------------------------------------------

void HelloWorld::setGameOver(bool show) {
  if (gameOverShown == show) return;
  const float height = visibleSize().height;
  // A slide still running from the other direction must not end this one
  // (its final hide would take the box away while it is up).
  gameOverBox->stopAllActions();
  if (show) {
    gameOverBox->setPosition(0.0f, 1.5f * height);
    gameOverBox->runAction(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kBoxSlideTime, Vec2{0.0f, 0.5f * height})));
    gameOverBox->setVisible(true);
    inputLocked = true;
  } else {
    gameOverBox->setPosition(0.0f, 0.5f * height);
    gameOverBox->runAction(engine::Sequence::create(
        {engine::EaseExponentialIn::create(engine::MoveTo::create(kBoxSlideTime, Vec2{0.0f, -0.5f * height})),
         engine::Hide::create()}));
    failReason.clear();  // play goes on: the reason is of the past
  }
  gameOverShown = show;
  gameOverMenu->setEnabled(show);
}

void HelloWorld::gameOverButton1Pressed() {
  if (isColor && ballQueueNode->getChildrenCount() == 0) {
    // Going on would leave nothing to fire: the map starts again with its full column.
    gameOverButton2Pressed();
    return;
  }
  playSoundEffect(kClickSound);
  continuePending = true;
  inputLocked = false;
  ballInFlight = false;
  skipTutOnce = true;
  setGameOver(false);
  continueUsed = true;
  if (!isGoRound) return;
  const MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  if (const GameMap* map = reader->mapAt(mapIndex)) placeLauncher(*map);  // the launcher starts turning anew
  if (isColor) return;                                                    // colour balls do not come back
  ballQueueNode->removeAllChildren();
  putBallOnLauncher();
}

void HelloWorld::gameOverButton2Pressed() {
  playSoundEffect(kClickSound);
  setGameOver(false);
  const int old = mapIndex;
  mapIndex = -1;
  loadMap(old, false);
}
