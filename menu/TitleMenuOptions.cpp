// The options page: colour patterns and reduced motion as two switches. The
// gear button between heart and sound opens it; the back button and the back
// key leave it for the main page. A switch stores its option at once.

#include <cstdint>
#include <string>
#include <utility>

#include "common/PlayerOptions.h"
#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"

using engine::Color3B;
using engine::Size;
using engine::Vec2;

namespace {

/// Seconds of the page's motions: the panel growing, the bars and buttons moving.
constexpr float kOptionsMoveSeconds = 0.6f;
constexpr const char* kOptionsHeader = "options";
constexpr int kOptionsZ = 20;
/// A switch's track (points, x k) and the colours of off and on.
constexpr float kTrackWidth = 170.0f;
constexpr float kTrackHeight = 84.0f;
constexpr float kKnobInset = 8.0f;
constexpr Color3B kSwitchOff{89, 93, 99};
constexpr int kRowFontSize = 64;
/// The back button stops with its left edge this far from the screen's edge, as on the other pages.
constexpr float kOptionsBackMargin = 25.0f;
/// The rows' heights on the page, as shares of the visible height.
constexpr float kFirstRowY = 0.62f;
constexpr float kRowStep = 0.12f;

engine::ActionInterval* easedMove(float seconds, Vec2 to) {
  return engine::EaseExponentialOut::create(engine::MoveTo::create(seconds, to));
}

/// One image of a switch: the track, with the knob as its one child; grey
/// knob when `pressed`. `paintSwitch` puts it in its state.
engine::LayerColor* switchImage(float k, bool pressed) {
  const Size track{kTrackWidth * k, kTrackHeight * k};
  engine::LayerColor* image =
      engine::LayerColor::create(engine::Color4B(kSwitchOff, 255), track.width, track.height);
  engine::Node* knob = titleSprite("titleButton.png");
  const float knobSize = track.height - 2.0f * kKnobInset * k;
  const float ownSize = knob->getContentSize().width;
  if (ownSize > 0.0f) knob->setScale(knobSize / ownSize);
  knob->setColor(pressed ? Color3B{200, 200, 200} : Color3B::white());
  knob->setPositionY(track.height * 0.5f);
  image->addChild(knob);
  return image;
}

/// The track orange and the knob at the right when `on`; grey and left when off.
void paintSwitch(engine::Node* image, bool on, float k) {
  image->setColor(on ? kTitleOrange : kSwitchOff);
  const float width = image->getContentSize().width;
  const float knobHalf = (kTrackHeight * 0.5f - kKnobInset) * k;
  const float inset = kKnobInset * k + knobHalf;
  image->getChildren().front()->setPositionX(on ? width - inset : inset);
}

}  // namespace

void TitleMenu::createOptionsPage() {
  const Size visible = visibleSize();
  const float k = interfaceScale(visible.height);
  optionsPageNode = engine::Node::create();
  optionsPageNode->setVisible(false);

  struct Row {
    const char* text;
    engine::MenuItem** item;
    void (TitleMenu::*toggle)();
  };
  const Row rows[] = {{"colour patterns", &colourPatternsSwitch, &TitleMenu::toggleColourPatterns},
                      {"reduced motion", &reducedMotionSwitch, &TitleMenu::toggleReducedMotion}};
  optionsMenu = engine::Menu::create();
  optionsMenu->setAnchorPoint({0.0f, 0.0f});
  optionsMenu->setPosition(0.0f, 0.0f);
  float y = visible.height * kFirstRowY;
  for (const Row& row : rows) {
    engine::Label* label = engine::Label::createWithTTF(
        row.text, kTitleFont, static_cast<float>(scaledFontSize(kRowFontSize, visible.height)));
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(visible.width * 0.1f, y);
    optionsPageNode->addChild(label);
    const auto toggle = row.toggle;
    engine::MenuItem* item =
        engine::MenuItem::create(switchImage(k, false), switchImage(k, true),
                                 [this, toggle](engine::MenuItem*) { (this->*toggle)(); });
    item->setName(row.text);
    item->setPosition(visible.width * 0.9f - kTrackWidth * k * 0.5f, y);
    optionsMenu->addChild(item);
    *row.item = item;
    y -= visible.height * kRowStep;
  }
  optionsMenu->setEnabled(false);
  optionsPageNode->addChild(optionsMenu);
  addChild(optionsPageNode, kOptionsZ);
  refreshOptionSwitches();
}

void TitleMenu::refreshOptionSwitches() {
  if (optionsPageNode == nullptr) return;
  const float k = interfaceScale(visibleSize().height);
  const PlayerOptions& options = PlayerOptions::current();
  for (const auto& [item, on] : {std::pair{colourPatternsSwitch, options.colourPatterns()},
                                 {reducedMotionSwitch, options.reducedMotion()}}) {
    paintSwitch(item->getNormalImage(), on, k);
    paintSwitch(item->getSelectedImage(), on, k);
  }
}

void TitleMenu::toggleColourPatterns() {
  playSoundEffect(kClickSound);
  PlayerOptions& options = PlayerOptions::current();
  options.setColourPatterns(!options.colourPatterns());
  refreshOptionSwitches();
}

void TitleMenu::toggleReducedMotion() {
  playSoundEffect(kClickSound);
  PlayerOptions& options = PlayerOptions::current();
  options.setReducedMotion(!options.reducedMotion());
  refreshOptionSwitches();
}

void TitleMenu::buttonOptionsPressed() {
  if (pageState != kMainPage) return;
  pageState = kOptionsPage;
  playSoundEffect(kClickSound);
  if (optionsPageNode == nullptr) createOptionsPage();
  refreshOptionSwitches();
  const Size visible = visibleSize();
  const Vec2 origin = visibleOrigin();
  const float barHeight = topBar->getContentSize().height;
  const float panelScale = (visible.height - barHeight) / bottomPanel->getContentSize().height;
  runMotion(bottomPanel, kPanelScale,
            engine::EaseExponentialOut::create(engine::ScaleTo::create(kOptionsMoveSeconds, panelScale)));
  runMotion(topBar, kBarMove, easedMove(kOptionsMoveSeconds, {origin.x, visible.height - origin.y}));
  runMotion(backMenu, kBackButtonMove,
            engine::MoveTo::create(kOptionsMoveSeconds,
                                   Vec2{backMenu->getContentSize().width * 0.5f + kOptionsBackMargin,
                                        backMenu->getPositionY()}));
  headerBeforeOptions = headerLabel->getString();
  headerLabel->setString(kOptionsHeader);
  runMotion(headerLabel, kHeaderScale, engine::ScaleTo::create(kOptionsMoveSeconds, 1.0f));
  backMenu->setEnabled(true);
  runMotion(mainButtonsMenu, kMainButtonsMove,
            easedMove(kOptionsMoveSeconds, {0.0f, -0.5f * visible.height}));
  mainButtonsMenu->setEnabled(false);
  startMenu->setEnabled(false);
  optionsPageNode->setVisible(true);
  optionsMenu->setEnabled(true);
}

void TitleMenu::leaveOptionsPage() {
  pageState = kMainPage;
  const Size visible = visibleSize();
  const Vec2 origin = visibleOrigin();
  const float barHeight = topBar->getContentSize().height;
  optionsPageNode->setVisible(false);
  optionsMenu->setEnabled(false);
  headerLabel->setString(headerBeforeOptions);
  runMotion(topBar, kBarMove,
            easedMove(kOptionsMoveSeconds, {origin.x, visible.height - origin.y + barHeight}));
  runMotion(bottomPanel, kPanelScale,
            engine::EaseExponentialOut::create(engine::ScaleTo::create(kOptionsMoveSeconds, 1.0f)));
  runMotion(mainButtonsMenu, kMainButtonsMove, easedMove(kOptionsMoveSeconds, {0.0f, 0.0f}));
  mainButtonsMenu->setEnabled(true);
  startMenu->setEnabled(true);
}
