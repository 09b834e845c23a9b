// The HUD (back and skip buttons), the start button on the centre target and
// the tutorial bands of the game scene.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "common/SceneFactory.h"
#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"

using engine::Vec2;

namespace {

constexpr int kFontSize = 72;                       // tutorial text, before uiScale
constexpr float kHudButtonInset = 100.0f;           // HUD buttons' centre from the screen's side
constexpr float kHudButtonY = -90.0f;               // HUD buttons' centre below the top
constexpr Vec2 kStartItemPosition{134.0f, 128.0f};  // in the centre target's own space
constexpr float kBackFadeTime = 0.5f;               // seconds of the fade to the title scene
constexpr float kTutRaiseTime = 0.4f;               // seconds the tutorial takes to rise
constexpr float kTutBandPadding = 4.0f;             // band height over its first word's height

}  // namespace

// --- HUD --------------------------------------------------------------------------------

float HelloWorld::interfaceFontSize(int size) const {
  return std::trunc(static_cast<float>(size) * uiScale);
}

void HelloWorld::createHud() {
  const float width = visibleSize().width;
  backButton = createHudButton("buttonBackHUD.png", &HelloWorld::topMenuLeftPressed);
  backButton->setName("back");
  backButton->setPosition(Vec2{-kHudButtonInset, kHudButtonY} * uiScale);  // off screen until play
  skipButton = createHudButton("buttonSkipHUD.png", &HelloWorld::topMenuRightPressed);
  skipButton->setName("skip");
  skipButton->setPosition(width - kHudButtonInset, kHudButtonY);
  engine::Menu* menu = engine::Menu::createWithItems({backButton, skipButton});
  menu->setAnchorPoint({0.0f, 0.0f});
  menu->setPosition(0.0f, 0.0f);
  hudNode->addChild(menu);
}

engine::MenuItem* HelloWorld::createHudButton(const char* iconFrame, void (HelloWorld::*pressed)()) {
  // A missing frame leaves an empty, untouchable button rather than no scene.
  engine::Node* image = engine::Sprite::createWithSpriteFrameName("buttonHUD.png");
  if (image == nullptr) image = engine::Node::create();
  image->setColor(currentScheme().button);
  if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame)) {
    const engine::Size size = image->getContentSize();
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    image->addChild(icon, 1);
  }
  return engine::MenuItem::create(image, image, [this, pressed](engine::MenuItem*) { (this->*pressed)(); });
}

float HelloWorld::hudTitleRoom() const {
  const float width = visibleSize().width;
  const float backRight = kHudButtonInset * uiScale + backButton->getContentSize().width * 0.5f;
  const float skipLeft = skipButton->getPositionX() - skipButton->getContentSize().width * 0.5f;
  const float half = std::min(width * 0.5f - backRight, skipLeft - width * 0.5f) - kTextMargin;
  return std::max(0.0f, 2.0f * half);
}

void HelloWorld::topMenuLeftPressed() {
  if (leaving) return;  // one way out: a second press or a late clear changes nothing
  // A clear still animating is stored before the scene goes; nothing else is
  // saved here (progress is saved when a map is cleared).
  settleClear();
  playSoundEffect(kClickSound);
  if (engine::Scene* title = SceneFactory::createTitleScene()) {
    leaving = true;  // play stands still while the scene fades out
    inputLocked = true;
    engine::Director::getInstance().replaceScene(title, kBackFadeTime, engine::Color3B::black());
  }
}

void HelloWorld::topMenuRightPressed() {
  if (leaving) return;
  MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  // A clear still animating counts, and the selection moves on from it once.
  settleClear();
  mapIndex = reader->nextMapIDInWorld();
  if (mapIndex == -1) {  // the end of the mode list, or a section still locked
    topMenuLeftPressed();
    return;
  }
  playSoundEffect(kClickSound);
  reader->currentMapIndex = mapIndex;
  updateAllColors();
  loadMap(mapIndex, true);
}

// --- start button -------------------------------------------------------------------------

void HelloWorld::createTitleState() {
  const engine::Size visible = visibleSize();
  // The button's image: a layer twice the size of its sprite, positioned by its
  // lower-left corner inside the item, with the sprite at its centre.
  engine::Layer* image = engine::Layer::create();
  image->setIgnoreAnchorPointForPosition(false);
  image->setAnchorPoint({0.0f, 0.0f});
  engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("titleStartButtonTop.png");
  const engine::Size topSize = top != nullptr ? top->getContentSize() : engine::Size{};
  image->setContentSize({2.0f * topSize.width, 2.0f * topSize.height});
  if (top != nullptr) {
    top->setPosition(topSize.width, topSize.height);
    image->addChild(top);
  }
  titleStartItem =
      engine::MenuItem::create(image, image, [this](engine::MenuItem*) { menuButtonPlayPressed(); });
  titleStartItem->setName("start");
  titleStartItem->setPosition(kStartItemPosition);
  engine::Menu* menu = engine::Menu::createWithItems({titleStartItem});
  menu->setAnchorPoint({0.0f, 0.0f});
  menu->setPosition(0.0f, 0.0f);
  centerSprite->addChild(menu);
  titleStartItem->setScale(1.0f);
  centerSprite->setScale(1.0f);  // the opening scale starts from here

  titleShown = true;
  titleCenterPos = Vec2{visible.width * 0.5f, visible.height * 0.8f + 40.0f * uiScale};
  backButton->setPosition(Vec2{-kHudButtonInset, kHudButtonY} * uiScale);
  engine::Node* tutorial = engine::Node::create();
  tutorial->setPosition(0.0f, -0.5f * visible.height);
  addChild(tutorial, 0, kTutorialHolderTag);
  tutTextIndex = -1;
  setPosition(engine::Director::getInstance().getVisibleOrigin());
  centerSprite->setPosition(titleCenterPos);
}

// --- tutorial -------------------------------------------------------------------------------

void HelloWorld::createTutText() {
  mapFresh = true;
  engine::Node* holder = getChildByTag(kTutorialHolderTag);
  if (holder == nullptr) return;
  const engine::Size visible = visibleSize();
  moveTutorial(holder, engine::EaseExponentialOut::create(
                           engine::MoveTo::create(kTutRaiseTime, Vec2{0.0f, 0.25f * visible.height})));
  if (tutTextIndex == mapIndex) return;  // the bands of this map are there already
  tutTextIndex = mapIndex;
  holder->removeAllChildren();

  const ColorScheme scheme = currentScheme();
  engine::LayerColor* tap = createTutBand({{"Tap anywhere to shoot", scheme.shellType0}});
  engine::LayerColor* avoid = createTutBand(
      {{"Don't touch", scheme.shellType0}, {" colored", scheme.shellType1}, {" shells", scheme.shellType0}});
  const MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  const GameMap* map = reader->mapAt(mapIndex);
  const bool termination = map != nullptr && (map->flags & FlagTermination) != 0;
  engine::LayerColor* goal =
      termination
          ? createTutBand({{"Destroy all shells to advance", scheme.shellType0}})
          : createTutBand({{"Succeed by shooting at the", scheme.shellType0}, {" middle", scheme.ball}});
  tap->setPosition(0.0f, 1.5f * tap->getContentSize().height);
  avoid->setPosition(0.0f, 0.0f);
  goal->setPosition(0.0f, -1.5f * goal->getContentSize().height);
  holder->addChild(tap);
  holder->addChild(avoid);
  holder->addChild(goal);
}

void HelloWorld::moveTutorial(engine::Node* holder, engine::Action* move) {
  holder->stopActionByTag(kTutorialMoveActionTag);
  move->setTag(kTutorialMoveActionTag);
  holder->runAction(move);
}

engine::LayerColor* HelloWorld::createTutBand(std::initializer_list<TutWord> words) const {
  assert(words.size() > 0);
  const float width = visibleSize().width;
  std::vector<engine::Label*> labels;
  for (const TutWord& word : words) {
    engine::Label* label = engine::Label::createWithTTF(word.text, kFont, interfaceFontSize(kFontSize));
    label->setColor(word.color);
    keepReadable(label, word.color, currentScheme().button);
    labels.push_back(label);
  }
  // The band keeps the height of its unshrunk text; a row wider than the
  // screen shrinks as a whole, every word by the same factor.
  const float height = labels.front()->getTextSize().height + kTutBandPadding;
  fitRowToWidth(labels, 0.0f, screenTextRoom());
  float rowWidth = 0.0f;
  for (const engine::Label* label : labels) rowWidth += label->getContentSize().width;
  engine::LayerColor* band =
      engine::LayerColor::create(engine::Color4B(currentScheme().button, 255), width, height);
  if (labels.size() == 1) {
    labels.front()->setPosition(width * 0.5f, height * 0.5f);
    band->addChild(labels.front());
    return band;
  }
  // Several words: one row centred as a group, its start cut to a whole point.
  float x = width * 0.5f - std::trunc(rowWidth * 0.5f);
  for (engine::Label* label : labels) {
    const float labelWidth = label->getContentSize().width;
    label->setPosition(x + labelWidth * 0.5f, height * 0.5f);
    band->addChild(label);
    x += labelWidth;
  }
  return band;
}
