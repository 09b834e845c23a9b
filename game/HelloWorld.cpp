// The game scene's creation steps, its stage hooks and its touch and key handling.
#include "game/HelloWorld.h"

#include "common/HostCalls.h"
#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/SilhouetteNode.h"
#include "level/MapReader.h"

HelloWorld* currentScene = nullptr;

// --- factory -------------------------------------------------------------------------

engine::Scene* HelloWorld::createScene() {
  HelloWorld* layer = engine::createAutoreleased<HelloWorld>();
  if (layer == nullptr) {
    return nullptr;
  }
  engine::Scene* scene = engine::Scene::create();
  scene->setName(kSceneName);
  scene->addChild(layer);
  return scene;
}

HelloWorld::~HelloWorld() {
  if (currentScene == this) {
    currentScene = nullptr;
  }
}

// --- shared helpers --------------------------------------------------------------------

ColorScheme HelloWorld::currentScheme() {
  const MapReader* reader = MapReader::getInstance();
  return reader->getShemeForLevel(reader->selectedSubmap + 1);
}

engine::Vec2 HelloWorld::fieldCenter() {
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  return {visible.width * 0.5f, visible.height - visible.width * 0.5f};
}

// --- creation ----------------------------------------------------------------------------

// The creation steps in their order; the children's order of arrival decides
// the drawing order among equal z. The centre target and the two markers are
// needed by every later step: without their frames the scene is not built.
bool HelloWorld::init() {
  MapReader* reader = MapReader::getInstance();
  if (!Layer::init() || reader == nullptr) {
    return false;
  }
  resetPlayState();
  createHudNode();
  if (!createPlayfield()) {
    return false;
  }
  createTitleState();
  createGameOverBox();
  createParticlePool();
  startHostPolls();
  startFrameStep();
  createExpandCounter();
  createBallQueue();
  startFirstMap(*reader);
  return true;
}

void HelloWorld::resetPlayState() {
  currentScene = this;
  inputLocked = true;
  uiScale = engine::Director::getInstance().getVisibleSize().height / kDesignHeight;
  ratingBox = nullptr;
  ballInFlight = false;
  shotRequested = false;
  touchDown = false;
  launchHeight = 0;
}

// The HUD at the top edge: back and skip, and the map's title label.
void HelloWorld::createHudNode() {
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  hudNode = engine::Node::create();
  hudNode->setPosition(0.0f, visible.height);
  createHud();
  mapTitleLabel = engine::Label::createWithTTF("", kFont, interfaceFontSize(72));
  mapTitleLabel->setColor(currentScheme().shellType1);
  mapTitleLabel->setPosition(visible.width * 0.5f, -90.0f);
  hudNode->addChild(mapTitleLabel, 2);
  addChild(hudNode, 50);
}

// The play field's nodes: shards, the centre target, lines, launcher, the two
// markers, pentagons, rings, the stage-cleared overlay and the balls.
bool HelloWorld::createPlayfield() {
  const engine::Vec2 center = fieldCenter();
  shardsNode = engine::Node::create();
  addChild(shardsNode, 2);

  centerSprite = engine::Sprite::createWithSpriteFrameName("titleStartButton.png");
  terminationMarker = engine::Sprite::createWithSpriteFrameName("terminationMode.png");
  revertMarker = engine::Sprite::createWithSpriteFrameName("revertIcon.png");
  if (centerSprite == nullptr || terminationMarker == nullptr || revertMarker == nullptr) {
    return false;
  }
  centerSprite->setScale(uiScale);
  centerSprite->setColor(MapReader::getInstance()->menuColors.ball);
  centerSprite->setPosition(center);
  addChild(centerSprite, 2);

  linesNode = engine::Node::create();
  addChild(linesNode, 2);
  launcherPivot = engine::Node::create();
  launcherArm = engine::Node::create();
  launcherPivot->addChild(launcherArm);
  addChild(launcherPivot, 2);

  terminationMarker->setColor(currentScheme().shellType1);
  terminationMarker->setPosition(centerSprite->getPosition());
  terminationMarker->setScale(0.0f);
  addChild(terminationMarker, 3);

  revertMarker->setPosition(centerSprite->getPosition());
  revertMarker->setVisible(false);
  addChild(revertMarker, 4);

  // Flat silhouettes painted over the background colour, so nothing may draw
  // before them.
  pentagonsNode = engine::SilhouetteNode::create();
  addChild(pentagonsNode, 0);
  mapNode = engine::Node::create();
  mapNode->setPosition(center + engine::Director::getInstance().getVisibleOrigin());
  addChild(mapNode, 0);

  overlayNode = engine::Node::create();
  createStageClearedBand();
  addChild(overlayNode, 99);
  ballsNode = engine::Node::create();
  addChild(ballsNode, 3);
  return true;
}

// The expansion counter in the middle of the centre target, hidden until an
// expansion map shows it.
void HelloWorld::createExpandCounter() {
  expandCounterLabel = engine::Label::createWithTTF("0", kFont, interfaceFontSize(104));
  const engine::Size targetSize = centerSprite->getContentSize();
  expandCounterLabel->setPosition(targetSize.width * 0.5f, targetSize.height * 0.5f);
  expandCounterLabel->setVisible(false);
  centerSprite->addChild(expandCounterLabel, 10);
}

void HelloWorld::createBallQueue() {
  ballQueueNode = engine::Node::create();
  launcherArm->addChild(ballQueueNode);
}

// Play starts on the map selected in the level database; the host hears of it.
void HelloWorld::startFirstMap(const MapReader& reader) {
  switchToPlay(fieldCenter());
  loadMap(reader.mapIDInWorld(), true);
  updateAllColors();
  createPentagons();
  HostCalls::sendStartMap(reader.selectedSubmap, reader.selectedCategory);
}

// The title state gives way to play: the centre target shrinks and moves to
// the field centre, the start button vanishes and the back button slides in.
void HelloWorld::switchToPlay(engine::Vec2 center) {
  mapIndex = -1;
  inputLocked = true;
  backButton->setEnabled(true);
  titleShown = false;
  mapReady = true;
  hideStartButton();
  centerSprite->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.4f, center)));
  backButton->runAction(
      engine::EaseBackOut::create(engine::MoveTo::create(0.4f, engine::Vec2{100.0f, -90.0f} * uiScale)));
}

// --- stage ---------------------------------------------------------------------------------

void HelloWorld::onEnter() {
  Layer::onEnter();
  engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();

  keyListener = engine::EventListenerKeyboard::create();
  keyListener->onKeyReleased = [this](engine::KeyCode key) { keyReleased(key); };
  // Desktop keys: Space and Enter shoot as a tap in the field does; M turns
  // the sound off or on as the title's sound buttons do (a click when on).
  keyListener->onKeyPressed = [this](engine::KeyCode key) {
    if (paused && (key == engine::KeyCode::Space || key == engine::KeyCode::Enter)) {
      resumeFromPause();  // takes the pause away and fires nothing
      return;
    }
    if (key == engine::KeyCode::Space || key == engine::KeyCode::Enter) {
      if (!touchDown) shotRequested = true;
    } else if (key == engine::KeyCode::M) {
      if (MapReader* reader = MapReader::getInstance()) reader->soundOn = !reader->soundOn;
      playSoundEffect(kClickSound);
    }
  };

  touchListener = engine::EventListenerTouchOneByOne::create();
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
  touchListener->onTouchMoved = [](const engine::Touch&) {};
  touchListener->onTouchEnded = [this](const engine::Touch&) { touchDown = false; };
  touchListener->onTouchCancelled = [this](const engine::Touch&) { touchDown = false; };

  dispatcher.addEventListenerWithSceneGraphPriority(keyListener, this);
  dispatcher.addEventListenerWithSceneGraphPriority(touchListener, this);
}

void HelloWorld::onExit() {
  removePauseListener();
  engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
  if (keyListener != nullptr) {
    dispatcher.removeEventListener(keyListener);
    keyListener = nullptr;
  }
  if (touchListener != nullptr) {
    dispatcher.removeEventListener(touchListener);
    touchListener = nullptr;
  }
  Layer::onExit();
}

// --- input ------------------------------------------------------------------------------------

void HelloWorld::keyReleased(engine::KeyCode key) {
  if (key == engine::KeyCode::Back && !titleShown && !continuePending) {
    resumeFromPause();
    topMenuLeftPressed();
  }
}

// A tap on the lower three quarters only asks for a shot; the next frame
// step fires it. The top quarter belongs to the HUD.
bool HelloWorld::touchBegan(const engine::Touch& touch) {
  const float height = engine::Director::getInstance().getVisibleSize().height;
  const float y = touch.getLocation().y;
  if (touchDown) {
    return false;
  }
  if (titleShown && titleStartItem->isEnabled() && y < height * 0.5f) {
    return false;
  }
  if (y >= height * 0.75f) {
    return false;
  }
  shotRequested = true;
  touchDown = true;
  return true;
}
