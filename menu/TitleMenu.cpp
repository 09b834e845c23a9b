#include "menu/TitleMenu.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "common/HostCalls.h"
#include "common/TextFit.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "level/MapReader.h"
#include "menu/TitleMenuStyle.h"

TitleMenu* currentTitleMenu = nullptr;

namespace {

/// The key of the close-request poll among the layer's schedules.
constexpr const char* kCloseCheckKey = "updateCloseStatus";

constexpr engine::Color3B kPanelGrey{63, 65, 68};
constexpr engine::Color3B kBarGrey{47, 48, 50};
constexpr engine::Color3B kStripDark{53, 53, 53};
/// Fraction of the visible height the bottom panel covers on the main page.
constexpr float kBottomPanelShare = 0.3f;
/// Fraction of the visible height the top bar takes.
constexpr float kTopBarShare = 0.095f;

/// A colour layer of `width` x `height` points placed by its anchor (0, 0)
/// or (0, 1) rather than by its corner.
engine::LayerColor* anchoredPanel(engine::Color3B color, float width, float height, engine::Vec2 anchor) {
  engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(color, 255), width, height);
  panel->setIgnoreAnchorPointForPosition(false);
  panel->setAnchorPoint(anchor);
  return panel;
}

/// One image of the back button: the button in `buttonColor` with its symbol
/// in `symbolColor` at its centre.
engine::Node* backButtonImage(engine::Color3B buttonColor, engine::Color3B symbolColor) {
  engine::Node* button = titleSprite("mLvlButtonBack.png");
  button->setColor(buttonColor);
  engine::Node* symbol = titleSprite("mLvlButtonBackSymbol.png");
  symbol->setColor(symbolColor);
  const engine::Size size = button->getContentSize();
  symbol->setPosition(size.width * 0.5f, size.height * 0.5f);
  button->addChild(symbol);
  return button;
}

/// One button of the normal/hardcore strip: `text` in orange on a dark layer,
/// white on an orange layer while pressed or lit. The normal image holds the
/// dark layer and, shown only while the button is lit, an orange one: the
/// light is not the pressed state, so a press that slides off keeps it.
engine::MenuItem* stripButton(const std::string& text, float width, float fontSize,
                              engine::MenuItem::Callback callback) {
  auto image = [&](engine::Color3B layerColor, engine::Color3B textColor) {
    engine::LayerColor* layer =
        engine::LayerColor::create(engine::Color4B(layerColor, 255), width, TitleMenu::kStripHeight);
    engine::Label* label = engine::Label::createWithTTF(text, kTitleFont, fontSize);
    fitToBox(label, width - 2.0f * kTextMargin, TitleMenu::kStripHeight);
    label->setColor(textColor);
    keepReadable(label, textColor, layerColor);
    label->setPosition(width * 0.5f, TitleMenu::kStripHeight * 0.5f);
    layer->addChild(label);
    return layer;
  };
  engine::Node* normal = engine::Node::create();
  normal->setContentSize(engine::Size(width, TitleMenu::kStripHeight));
  normal->addChild(image(kStripDark, kTitleOrange));
  engine::Node* lit = image(kTitleOrange, engine::Color3B::white());
  lit->setVisible(false);
  normal->addChild(lit);
  engine::MenuItem* item =
      engine::MenuItem::create(normal, image(kTitleOrange, engine::Color3B::white()), std::move(callback));
  item->setAnchorPoint({0.0f, 0.0f});
  item->setName(text);
  return item;
}

/// The lit layer of strip button `index` (0 "normal", 1 "hardcore") of `strip`.
engine::Node* stripLight(const engine::Menu& strip, std::size_t index) {
  const std::vector<engine::Node*>& buttons = strip.getChildren();
  assert(index < buttons.size());
  const auto* button = static_cast<const engine::MenuItem*>(buttons[index]);
  return button->getNormalImage()->getChildren().back();
}

}  // namespace

// --- factories -------------------------------------------------------------------

engine::Scene* TitleMenu::createScene() {
  TitleMenu* layer = TitleMenu::create();
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->setName(kSceneName);
  scene->addChild(layer);
  return scene;
}

TitleMenu* TitleMenu::create() {
  return engine::createAutoreleased<TitleMenu>();
}

TitleMenu::TitleMenu()
    : engine::LayerColor(engine::Color4B(kBackgroundColor, 255),
                         engine::Director::getInstance().getVisibleSize()) {}

TitleMenu::~TitleMenu() {
  if (currentTitleMenu == this) currentTitleMenu = nullptr;
}

// --- layout arithmetic -------------------------------------------------------------

float TitleMenu::interfaceScale(float visibleHeight) {
  return visibleHeight / kDesignHeight;
}

int TitleMenu::scaledFontSize(int size, float visibleHeight) {
  return static_cast<int>(interfaceScale(visibleHeight) * static_cast<float>(size));
}

// --- creation: the frame -------------------------------------------------------------

bool TitleMenu::init() {
  currentTitleMenu = this;
  levelGrid = nullptr;
  keyboardListener = nullptr;
  categoryMenu = nullptr;

  MapReader* reader = MapReader::getInstance();
  if (reader != nullptr && !reader->worlds.empty()) reader->selectWorld(0);
  if (reader != nullptr) reader->selectDifficulty(0);

  if (!engine::LayerColor::init()) return false;

  const engine::Director& director = engine::Director::getInstance();
  const engine::Size visible = director.getVisibleSize();
  const engine::Vec2 origin = director.getVisibleOrigin();
  pageState = kMainPage;

  createBottomPanel(visible, origin);
  createTopBar(visible, origin);
  createBackButton();
  createModeToggleStrip(visible);
  createMainTitlePage();
  createBottomStrip(visible);
  return true;
}

void TitleMenu::createBottomPanel(engine::Size visible, engine::Vec2 origin) {
  bottomPanel = anchoredPanel(kPanelGrey, visible.width, kBottomPanelShare * visible.height, {0.0f, 0.0f});
  bottomPanel->setPosition(origin);
  addChild(bottomPanel, 10);
}

void TitleMenu::createTopBar(engine::Size visible, engine::Vec2 origin) {
  const float barHeight = kTopBarShare * visible.height;
  topBar = anchoredPanel(kBarGrey, visible.width, barHeight, {0.0f, 1.0f});
  // Its top edge a bar height above the screen: out of sight on the main page.
  topBar->setPosition(origin.x, visible.height - origin.y + barHeight);
  addChild(topBar, 21);

  const engine::Size bar = topBar->getContentSize();
  headerLabel = engine::Label::createWithTTF("ruzezor", kTitleFont,
                                             static_cast<float>(scaledFontSize(90, visible.height)));
  headerLabel->setAnchorPoint({0.5f, 1.0f});
  headerLabel->setPosition(bar.width * 0.5f, bar.height * 0.5f + headerLabel->getContentSize().height * 0.5f);
  headerLabel->setScaleY(0.0f);  // unfolds when the game-mode menu opens
  topBar->addChild(headerLabel);
}

void TitleMenu::createBackButton() {
  engine::MenuItem* button = engine::MenuItem::create(backButtonImage(engine::Color3B::white(), kTitleOrange),
                                                      backButtonImage(kTitleOrange, engine::Color3B::white()),
                                                      [](engine::MenuItem*) {
                                                        if (currentTitleMenu != nullptr)
                                                          currentTitleMenu->menuBackPressed();
                                                      });
  button->setName("back");
  const engine::Size size = button->getContentSize();
  backMenu = engine::Menu::createWithItems({button});
  backMenu->setContentSize(size);
  // The button's centre one button width left of the bar: out of sight.
  backMenu->setPosition(-size.width, topBar->getContentSize().height * 0.5f);
  backMenu->setEnabled(false);
  topBar->addChild(backMenu);
  // The header, centred in the bar, keeps clear of the back button in its
  // place on the menu pages (its right edge a button width and a margin in).
  const float barWidth = topBar->getContentSize().width;
  const float backRight = size.width + kBackButtonMargin;
  fitToWidth(headerLabel, std::max(0.0f, 2.0f * (barWidth * 0.5f - backRight - kTextMargin)));
}

void TitleMenu::createModeToggleStrip(engine::Size visible) {
  const float width = visible.width * 0.5f;
  const auto fontSize = static_cast<float>(scaledFontSize(90, visible.height));
  engine::MenuItem* normal =
      stripButton("normal", width, fontSize, [this](engine::MenuItem*) { hcModeSelected(false); });
  engine::MenuItem* hardcore =
      stripButton("hardcore", width, fontSize, [this](engine::MenuItem*) { hcModeSelected(true); });
  normal->setPosition(0.0f, 0.0f);
  hardcore->setPosition(width, 0.0f);
  modeToggleMenu = engine::Menu::createWithItems({normal, hardcore});
  modeToggleMenu->setAnchorPoint({0.0f, 0.0f});
  modeToggleMenu->setPosition(0.0f, visible.height);  // just above the screen
  addChild(modeToggleMenu, 20);
}

void TitleMenu::createBottomStrip(engine::Size visible) {
  bottomStrip = anchoredPanel(engine::Color3B::black(), visible.width, kStripHeight, {0.0f, 0.0f});
  bottomStrip->setPosition(0.0f, 0.0f);
  addChild(bottomStrip, 200);
}

void TitleMenu::lightModeToggle(bool hardcore) {
  stripLight(*modeToggleMenu, 0)->setVisible(!hardcore);
  stripLight(*modeToggleMenu, 1)->setVisible(hardcore);
}

bool TitleMenu::isModeToggleLit(bool hardcore) const {
  return stripLight(*modeToggleMenu, hardcore ? 1 : 0)->isVisible();
}

// --- entering and leaving the stage ------------------------------------------------------

void TitleMenu::onEnter() {
  engine::LayerColor::onEnter();
  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyReleased = [this](engine::KeyCode key) { backKeyReleased(key); };
  // Desktop key M: the sound button on screen, pressed.
  keyboardListener->onKeyPressed = [this](engine::KeyCode key) {
    if (key != engine::KeyCode::M) return;
    if (soundOnItem->isVisible()) {
      buttonSoundOnPressed();
    } else {
      buttonSoundOffPressed();
    }
  };
  engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
      keyboardListener, this);
  bottomStripTouches.attach(bottomStrip, {[this](engine::Vec2 location) { return isOnBottomStrip(location); },
                                          [](engine::Vec2) {}, [](engine::Vec2) {}, [](engine::Vec2) {}});
  removeChildByTag(kLoadingOverlayTag);
  if (mainPageNode != nullptr) startLogoSpinners();
  schedule([this](float delta) { updateCloseStatus(delta); }, kCloseCheckInterval, kCloseCheckKey);
  // Asked at once as well: the game scene that fades out polled last up to a
  // poll interval before this entry, so a request is seen within the interval.
  updateCloseStatus(0.0f);
}

void TitleMenu::onExit() {
  engine::Director::getInstance().getEventDispatcher().removeEventListener(keyboardListener);
  keyboardListener = nullptr;
  bottomStripTouches.detach();
  unschedule(kCloseCheckKey);
  engine::LayerColor::onExit();
}

void TitleMenu::backKeyReleased(engine::KeyCode key) {
  if (key != engine::KeyCode::Back) return;
  if (pageState != kMainPage) {
    menuBackPressed();
  } else {
    exitGame();
  }
}

bool TitleMenu::isOnBottomStrip(engine::Vec2 location) const {
  const engine::Size size = bottomStrip->getContentSize();
  return engine::Rect(0.0f, 0.0f, size.width, size.height)
      .containsPoint(bottomStrip->convertToNodeSpace(location));
}

// --- the host ------------------------------------------------------------------------------

void TitleMenu::updateCloseStatus(float /*delta*/) {
  if (getCloseReq()) engine::Director::getInstance().end();
}

bool TitleMenu::getCloseReq() {
  return HostCalls::getCloseReq();
}

void TitleMenu::exitGame() {
  HostCalls::exitGame();
}

// --- shared with the other pages -----------------------------------------------------------

engine::Node* titleSprite(const std::string& name) {
  // Looked up quietly: a frame is missing only when its sheet is, and the
  // sheet's loading has said so once already.
  if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(name)) {
    return engine::Sprite::createWithSpriteFrame(frame);
  }
  engine::Node* placeholder = engine::Node::create();
  placeholder->setAnchorPoint({0.5f, 0.5f});
  return placeholder;
}
