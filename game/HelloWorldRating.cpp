// The rating box: after the 15th, 35th, 60th and then every 25th cleared map
// the game scene asks the player to rate the game, until the player does.

#include <algorithm>
#include <string>
#include <utility>

#include "common/HostCalls.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"

namespace {

/// Cleared maps counted so far (int, across runs).
constexpr const char* kRateCountKey = "zup.yulox.rate.c";
/// The player pressed "rate": no box and no counting any more (bool).
constexpr const char* kRatedKey = "zup.yulox.rate.z";

constexpr int kBoxZ = 9999;
constexpr float kButtonGap = 10.0f;  // points between the buttons, and below the panel

/// The seven colours of one look of the box.
struct RatingPalette {
  engine::Color3B text;
  engine::Color3B gameName;
  engine::Color3B title;
  engine::Color3B panel;
  engine::Color3B rateText;
  engine::Color3B accent;
  engine::Color3B star;
};
constexpr RatingPalette kLightPalette{{158, 168, 181}, {240, 122, 184}, {86, 107, 140}, {254, 253, 250},
                                      {254, 253, 250}, {38, 186, 210},  {255, 201, 0}};
constexpr RatingPalette kDarkPalette{{252, 252, 249}, {187, 239, 152}, {250, 249, 244}, {59, 61, 65},
                                     {250, 249, 244}, {7, 137, 164},   {255, 175, 0}};

/// True when the box comes up after the map that makes `counted` + 1 cleared
/// maps: the 15th, 35th, 60th, 85th, 110th ...
bool isRatingNumber(int counted) {
  return counted == 14 || counted == 34 || (counted >= 59 && counted % 25 == 9);
}

/// The sprite of frame `name`; an empty node of no size stands in when the
/// frame is missing (its sheet did not load, which was reported then).
engine::Node* boxSprite(const std::string& name) {
  if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name)) return sprite;
  engine::Node* placeholder = engine::Node::create();
  placeholder->setAnchorPoint({0.5f, 0.5f});
  return placeholder;
}

/// A label of the box: `text` at the integer part of `size` x `uiScale`, in
/// `color` over `background`.
engine::Label* boxLabel(const std::string& text, float size, float uiScale, engine::Color3B color,
                        engine::Color3B background) {
  engine::Label* label = engine::Label::createWithTTF(text, HelloWorld::kFont,
                                                      static_cast<float>(static_cast<int>(size * uiScale)));
  label->setColor(color);
  keepReadable(label, color, background);
  return label;
}

/// A button image: the frame "ratingButton.png" in `buttonColor` with `text`
/// centred on it in `textColor`.
engine::Node* buttonImage(const std::string& text, float uiScale, engine::Color3B buttonColor,
                          engine::Color3B textColor) {
  engine::Node* button = boxSprite("ratingButton.png");
  button->setColor(buttonColor);
  engine::Label* label = boxLabel(text, 72.0f, uiScale, textColor, buttonColor);
  const engine::Size size = button->getContentSize();
  fitToWidth(label, size.width - 2.0f * kTextMargin);
  label->setPosition(size.width * 0.5f, size.height * 0.5f);
  button->addChild(label);
  return button;
}

/// The x of the three words of the first text line, laid out as one centred
/// row with `wordGap` between words, from the words' widths.
struct TextRow {
  float x1, x2, x3;
};
TextRow layOutTextRow(float pleaseRateWidth, float gameNameWidth, float toHelpWidth, float wordGap) {
  const int total = static_cast<int>(pleaseRateWidth + gameNameWidth + toHelpWidth + 2.0f * wordGap);
  const int x1 = -(total / 2);
  const int x2 = static_cast<int>(static_cast<float>(x1) + pleaseRateWidth + wordGap);
  const int x3 = static_cast<int>(static_cast<float>(x2) + gameNameWidth + wordGap);
  return {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x3)};
}

/// The four labels of the text block, "please rate yulox to help" on one row
/// above "us improving the game", each line at most `room` wide; the block's
/// origin is between the two lines. The words of the first line stand a
/// space of the font apart.
engine::Node* createTextBlock(const RatingPalette& colors, float uiScale, float room) {
  engine::Label* pleaseRate = boxLabel("please rate", 60.0f, uiScale, colors.text, colors.panel);
  engine::Label* gameName = boxLabel("yulox", 60.0f, uiScale, colors.gameName, colors.panel);
  engine::Label* toHelp = boxLabel("to help", 60.0f, uiScale, colors.text, colors.panel);
  engine::Label* improving = boxLabel("us improving the game", 60.0f, uiScale, colors.text, colors.panel);
  const float lineHeight = pleaseRate->getContentSize().height;
  float wordGap = boxLabel(" ", 60.0f, uiScale, colors.text, colors.panel)->getContentSize().width;
  engine::Label* const words[] = {pleaseRate, gameName, toHelp};
  wordGap *= fitRowToWidth(words, 2.0f * wordGap, room);
  fitToWidth(improving, room);
  const TextRow row = layOutTextRow(pleaseRate->getContentSize().width, gameName->getContentSize().width,
                                    toHelp->getContentSize().width, wordGap);
  const float rowY = 0.05f * lineHeight;
  engine::Node* block = engine::Node::create();
  for (auto [label, x] :
       {std::pair{pleaseRate, row.x1}, std::pair{gameName, row.x2}, std::pair{toHelp, row.x3}}) {
    label->setAnchorPoint({0.0f, 0.0f});
    label->setPosition(x, rowY);
    block->addChild(label);
  }
  improving->setAnchorPoint({0.5f, 1.0f});
  improving->setPosition(0.0f, -0.05f * lineHeight);
  block->addChild(improving);
  return block;
}

/// The row of five stars centred on its origin.
engine::Node* createStarRow(const RatingPalette& colors) {
  engine::Node* row = engine::Node::create();
  for (int i = -2; i <= 2; ++i) {
    engine::Node* star = boxSprite("ratingStar.png");
    star->setColor(colors.star);
    star->setPosition(static_cast<float>(i) * star->getContentSize().width * 1.08f, 0.0f);
    row->addChild(star);
  }
  return row;
}

/// The panel: a nine-slice sprite `width` wide holding the title, the stars
/// and the text block, with its anchor on the middle of its lower edge.
engine::Node* createPanel(const RatingPalette& colors, float uiScale, float width) {
  engine::Label* title = boxLabel("rate us!", 72.0f, uiScale, colors.title, colors.panel);
  fitToWidth(title, width - 2.0f * kTextMargin);
  engine::Node* stars = createStarRow(colors);
  engine::Node* text = createTextBlock(colors, uiScale, width - 2.0f * kTextMargin);
  const float titleHeight = title->getContentSize().height;
  const float starHeight =
      static_cast<float>(static_cast<int>(stars->getChildren().front()->getContentSize().height));
  const float lineHeight = text->getChildren().front()->getContentSize().height;
  const float height =
      static_cast<float>(static_cast<int>(1.5f * titleHeight + 2.0f * starHeight + 2.1f * lineHeight));

  engine::Node* panel = engine::NineSliceSprite::createWithSpriteFrameName("ratingBox.png");
  if (panel == nullptr) panel = engine::Node::create();  // no frame: the box's content stands bare
  panel->setColor(colors.panel);
  panel->setAnchorPoint({0.5f, 0.0f});
  panel->setContentSize({width, height});
  panel->setPosition(0.0f, 0.0f);

  title->setPosition(width * 0.5f, height - 0.75f * titleHeight);
  panel->addChild(title);
  stars->setPosition(title->getPositionX(), title->getPositionY() - 1.5f * starHeight);
  panel->addChild(stars);
  text->setPosition(width * 0.5f, stars->getPositionY() * 0.5f);
  panel->addChild(text);
  return panel;
}

/// Takes the box off the scene; the next rating number builds it anew.
void removeRatingBox(HelloWorld& layer) {
  layer.ratingBox->removeFromParent();
  layer.ratingBox = nullptr;
}

}  // namespace

void HelloWorld::levelEndRatingBox(bool count) {
  if (!count) return;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  if (store.getBoolForKey(kRatedKey, false)) return;
  const int counted = store.getIntegerForKey(kRateCountKey, 0);
  if (isRatingNumber(counted)) {
    if (ratingBox == nullptr) createRatingBox();
    ratingBox->setScale(0.0f);
    ratingBox->setVisible(true);
    ratingBox->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(1.0f, 1.0f)));
  }
  store.setIntegerForKey(kRateCountKey, counted + 1);
  store.flush();
}

void HelloWorld::createRatingBox() {
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  const RatingPalette& colors = MapReader::getInstance()->useLightRatingBox() ? kLightPalette : kDarkPalette;

  engine::Node* rateNormal = buttonImage("rate", uiScale, colors.accent, colors.rateText);
  const float buttonWidth = rateNormal->getContentSize().width;
  engine::Node* panel = createPanel(colors, uiScale, 2.0f * buttonWidth + kButtonGap);
  const float panelWidth = panel->getContentSize().width;

  engine::MenuItem* rate = engine::MenuItem::create(
      rateNormal, buttonImage("rate", uiScale, colors.panel, colors.title), [this](engine::MenuItem*) {
        ratingBox->setVisible(false);
        engine::KeyValueStore& store = engine::KeyValueStore::instance();
        store.setBoolForKey(kRatedKey, true);
        store.flush();
        removeRatingBox(*this);
        HostCalls::rateTheApp();
      });
  rate->setName("rate");
  rate->setAnchorPoint({0.0f, 1.0f});
  rate->setPosition(-panelWidth * 0.5f, -kButtonGap);
  engine::MenuItem* noThanks = engine::MenuItem::create(
      buttonImage("no, thanks", uiScale, colors.panel, colors.title),
      buttonImage("no, thanks", uiScale, colors.accent, colors.panel), [this](engine::MenuItem*) {
        ratingBox->setVisible(false);
        removeRatingBox(*this);
      });
  noThanks->setName("no thanks");
  noThanks->setAnchorPoint({1.0f, 1.0f});
  noThanks->setPosition(panelWidth * 0.5f, -kButtonGap);
  engine::Menu* menu = engine::Menu::createWithItems({rate, noThanks});
  menu->setAnchorPoint({0.0f, 0.0f});
  menu->setPosition(0.0f, 0.0f);

  // At the middle of the screen, or lower where the panel would reach the
  // start button that a cleared map shows on the centre target (at full size).
  const float startBottom = fieldCenter().y + titleStartItem->getPositionY() -
                            centerSprite->getContentSize().height * 0.5f -
                            titleStartItem->getContentSize().height * 0.5f;
  const float panelHeight = panel->getContentSize().height;
  ratingBox = engine::Node::create();
  ratingBox->setPosition(visible.width * 0.5f,
                         std::min(visible.height * 0.5f, startBottom - kTextMargin - panelHeight));
  ratingBox->addChild(panel);
  ratingBox->addChild(menu);
  addChild(ratingBox, kBoxZ);
}
