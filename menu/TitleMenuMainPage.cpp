/*
 * Builds the title scene's main page and handles its heart and sound buttons. createMainTitlePage
 * stacks logo, subtitle and start button under one page node, then has createMainButtons add the
 * row of round buttons directly to the scene, so the row can be moved apart from the page. The
 * row's height is read from bottomPanel, which therefore has to exist before the page is built.
 * The two sound buttons share one spot, and their handlers swap them while writing the switch held
 * by MapReader.
 */
#include <algorithm>

#include "common/HostCalls.h"
#include "common/SoundEffects.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"

namespace {

/// Seconds the logo's spinners take for one full turn.
constexpr float kSpinnerTurnTime = 6.0f;
/// How far right of the logo label's centre the three pieces sit, in k units.
constexpr float kLogoPieceOffset = 130.0f;
/// How far above the logo's bottom edge the subtitle's top edge sits, in k units.
constexpr float kSubtitleRise = 40.0f;

constexpr engine::Color3B kRoundButton{89, 93, 99};
constexpr engine::Color3B kRoundButtonPressed{103, 103, 103};

/// An endless turn of 360 degrees every `kSpinnerTurnTime` seconds; negative
/// `degrees` turn counter-clockwise.
engine::Action* endlessTurn(float degrees) {
  // RotateBy is relative, so each round goes on from the angle the last one reached and no jump
  // shows. 360 degrees in 6 seconds is 60 degrees a second.
  return engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurnTime, degrees));
}

}  // namespace

// showMainPage calls this only while mainPageNode is null. A second call would add a second page
// and overwrite the pointers to the first.
void TitleMenu::createMainTitlePage() {
  const engine::Director& director = engine::Director::getInstance();
  const engine::Size visible = director.getVisibleSize();
  const float k = interfaceScale(visible.height);

  engine::Node* logo = createLogo(visible, k);
  const MapReader* reader = MapReader::getInstance();
  engine::Label* subtitle = engine::Label::createWithTTF(
      "BREAK THE RINGS!", kTitleFont, static_cast<float>(scaledFontSize(86, visible.height)));
  // Without a reader the subtitle keeps the label's default colour.
  if (reader != nullptr) subtitle->setColor(reader->menuColors.shellType1);
  fitToWidth(subtitle, screenTextRoom());
  // Anchored at its top centre, the text hangs down from the position of subtitleNode.
  subtitle->setAnchorPoint({0.5f, 1.0f});
  subtitle->setPosition(0.0f, 0.0f);
  engine::Node* subtitleNode = engine::Node::create();
  subtitleNode->addChild(subtitle);
  // The logo's position is the bottom centre of its label, so the subtitle's top overlaps the
  // logo's box: at k = 0.5 by 20 points.
  subtitleNode->setPosition(logo->getPosition() + engine::Vec2{0.0f, kSubtitleRise * k});

  engine::Node* titleNode = engine::Node::create();
  titleNode->addChild(logo);
  titleNode->addChild(subtitleNode);
  mainPageNode = engine::Node::create();
  mainPageNode->addChild(titleNode);
  // The shift to the visible origin is made once here, so the children can count from 0 in visible
  // coordinates.
  mainPageNode->setPosition(director.getVisibleOrigin());
  addChild(mainPageNode, 9);

  engine::MenuItem* start = getMenuItemFormated("titleStartButton.png", "titleStartButtonTop.png",
                                                {226, 40, 145}, {232, 88, 169}, engine::Color3B::white(),
                                                [this](engine::MenuItem*) { enterSubmenu(); }, {10.0f, 0.0f});
  start->setName("start");
  start->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  startMenu = engine::Menu::createWithItems({start});
  // With anchor and position at zero, the item's position inside the menu is also its position on
  // the page.
  startMenu->setAnchorPoint({0.0f, 0.0f});
  startMenu->setPosition(0.0f, 0.0f);
  mainPageNode->addChild(startMenu);

  createMainButtons(visible);
}

// Returns the logo unattached, and the caller has to add it to the page. The node's own origin is
// the bottom centre of the text, at three quarters of the visible height.
engine::Node* TitleMenu::createLogo(engine::Size visible, float k) {
  engine::Label* label = engine::Label::createWithTTF(
      "YUL     X", kTitleFont, static_cast<float>(scaledFontSize(200, visible.height)));
  label->setAnchorPoint({0.5f, 0.0f});
  label->setPosition(0.0f, 0.0f);

  // The three pieces share one centre in the label's blank stretch; the two
  // spinners turn over the still one.
  engine::Node* still = titleSprite("titleZusatz3.png");
  engine::Node* ccw = titleSprite("titleZusatz2.png");
  engine::Node* cw = titleSprite("titleZusatz1.png");
  // titleSprite gives a plain node when a frame is missing. The cast then yields null, and
  // startLogoSpinners skips that piece.
  logoSpinnerCcw = dynamic_cast<engine::Sprite*>(ccw);
  logoSpinnerCw = dynamic_cast<engine::Sprite*>(cw);
  const engine::Vec2 gap{kLogoPieceOffset * k, label->getContentSize().height * 0.5f};

  engine::Node* logo = engine::Node::create();
  // The still piece goes in first so that the spinners lie over it.
  for (engine::Node* piece : {still, ccw, cw}) {
    piece->setPosition(gap);
    logo->addChild(piece);
  }
  logo->addChild(label);
  logo->setPosition(visible.width * 0.5f, visible.height * 0.75f);
  startLogoSpinners();
  return logo;
}

// Old actions are stopped before a turn starts. Without that a repeated call would run two turns
// on one sprite and double its speed.
void TitleMenu::startLogoSpinners() {
  if (logoSpinnerCcw != nullptr) {
    logoSpinnerCcw->stopAllActions();
    logoSpinnerCcw->runAction(endlessTurn(-360.0f));
  }
  if (logoSpinnerCw != nullptr) {
    logoSpinnerCw->stopAllActions();
    logoSpinnerCw->runAction(endlessTurn(360.0f));
  }
}

void TitleMenu::createMainButtons(engine::Size visible) {
  const engine::Color3B white = engine::Color3B::white();
  engine::MenuItem* heart =
      getMenuItemFormated("titleButton.png", "titleHeart.png", kRoundButton, kRoundButtonPressed, white,
                          [this](engine::MenuItem*) { buttonFavoritePressed(); }, {});
  // Each sound button shows the present state, and a tap leads to the other one: the on button
  // turns sound off.
  soundOnItem = getMenuItemFormated("titleButton.png", "titleSoundOn.png", kRoundButton, kRoundButtonPressed,
                                    white, [this](engine::MenuItem*) { buttonSoundOnPressed(); }, {});
  soundOffItem =
      getMenuItemFormated("titleButton.png", "titleSoundOff.png", kRoundButton, kRoundButtonPressed, white,
                          [this](engine::MenuItem*) { buttonSoundOffPressed(); }, {});
  optionsItem = getMenuItemFormated("titleButton.png", "titleGear.png", kRoundButton, kRoundButtonPressed,
                                    white, [this](engine::MenuItem*) { buttonOptionsPressed(); }, {});
  // Every new page starts with the on button, whatever the switch holds.
  soundOffItem->setVisible(false);

  heart->setName("heart");
  soundOnItem->setName("sound");
  soundOffItem->setName("sound");
  optionsItem->setName("options");
  // A button height below the panel's top; on screens wider than 9:16 that
  // would reach into the bottom strip, so the row keeps a quarter of a button
  // height above the strip there.
  const float buttonHeight = heart->getContentSize().height;
  // The larger value wins. With a panel of 300, a button of 160 and a strip of 100, the choice is
  // between 140 and 220. At 220 the button's lower edge is at 140, which is 40 above the strip.
  const float y =
      std::max(bottomPanel->getContentSize().height - buttonHeight, kStripHeight + 0.75f * buttonHeight);
  // The three columns lie symmetrically: on a width of 1000 at 200, 500 and 800.
  heart->setPosition(visible.width / 5.0f, y);
  optionsItem->setPosition(visible.width / 2.0f, y);
  soundOnItem->setPosition(4.0f * visible.width / 5.0f, y);
  soundOffItem->setPosition(4.0f * visible.width / 5.0f, y);
  mainButtonsMenu = engine::Menu::createWithItems({heart, soundOnItem, soundOffItem, optionsItem});
  mainButtonsMenu->setAnchorPoint({0.0f, 0.0f});
  mainButtonsMenu->setPosition(0.0f, 0.0f);
  addChild(mainButtonsMenu, 21);
}

// Makes the normal and the pressed image from the same two frames; only the fill colour of the
// background differs.
engine::MenuItem* TitleMenu::getMenuItemFormated(const std::string& background, const std::string& icon,
                                                 engine::Color3B normalColor, engine::Color3B selectedColor,
                                                 engine::Color3B iconColor,
                                                 engine::MenuItem::Callback callback,
                                                 engine::Vec2 iconOffset) {
  // Called once for each state, because a node can have only one parent and the images cannot
  // share their sprites.
  auto image = [&](engine::Color3B fill) {
    engine::Node* base = titleSprite(background);
    engine::Node* symbol = titleSprite(icon);
    const engine::Size size = base->getContentSize();
    // Child coordinates start at the background's lower left corner. On a background of 200 x 100,
    // an offset of {10, 0} puts the icon at {110, 50}.
    symbol->setPosition(iconOffset + engine::Vec2{size.width * 0.5f, size.height * 0.5f});
    symbol->setColor(iconColor);
    base->setColor(fill);
    base->addChild(symbol);
    return base;
  };
  return engine::MenuItem::create(image(normalColor), image(selectedColor), std::move(callback));
}

// --- handlers ----------------------------------------------------------------------

void TitleMenu::buttonFavoritePressed() {
  playSoundEffect(kClickSound);
  HostCalls::showFavorite();
}

void TitleMenu::buttonSoundOnPressed() {
  // Without a reader there is no switch to write, but the buttons still swap.
  if (MapReader* reader = MapReader::getInstance()) reader->soundOn = false;
  // Enabled and visible change together, so the hidden button of the pair takes no taps.
  soundOnItem->setEnabled(false);
  soundOnItem->setVisible(false);
  soundOffItem->setEnabled(true);
  soundOffItem->setVisible(true);
}

void TitleMenu::buttonSoundOffPressed() {
  if (MapReader* reader = MapReader::getInstance()) reader->soundOn = true;
  playSoundEffect(kClickSound);  // after the switch, so that it is always heard
  soundOnItem->setEnabled(true);
  soundOnItem->setVisible(true);
  soundOffItem->setEnabled(false);
  soundOffItem->setVisible(false);
}
