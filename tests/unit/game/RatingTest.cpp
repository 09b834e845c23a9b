// The rating box of the game scene: the count of cleared maps in the store,
// the numbers the box comes up on, its two buttons, its palettes and layout.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "level/GameMode.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

// The tests write these two entries directly to start from a chosen count instead of clearing that
// many maps.
constexpr const char* kCountKey = "zup.yulox.rate.c";
constexpr const char* kRatedKey = "zup.yulox.rate.z";

engine::KeyValueStore& store() {
  return engine::KeyValueStore::instance();
}

// The helpers find the parts of the box by child order and read game->ratingBox without a null
// check, so a test may call panel, buttons, item or press while a box is up and not otherwise.
class RatingTest : public GameSceneFixture {
protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    start();
  }

  /// The panel, the first child of the box root.
  [[nodiscard]] engine::Node* panel() const { return game->ratingBox->getChildren().front(); }
  /// The button menu of the box, its second child.
  [[nodiscard]] engine::Menu& buttons() const {
    // The cast to a reference throws if the second child is not a menu, which fails the test
    // instead of letting it go on with a wrong type.
    return dynamic_cast<engine::Menu&>(*game->ratingBox->getChildren().at(1));
  }
  /// Item `index` of the button menu: 0 rate, 1 no thanks.
  [[nodiscard]] engine::MenuItem* item(std::size_t index) const {
    return static_cast<engine::MenuItem*>(buttons().getChildren().at(index));
  }
  /// Lets the box bounce in to full size, then taps the middle of button
  /// `index` on the screen; the sound log then holds what the press played.
  void press(std::size_t index) {
    // A new box starts at scale 0, so a tap before the second is over would meet a button that is
    // not at its full size. The log is emptied after these frames, which keeps earlier sounds out
    // of it.
    step(1.0f);
    (void)engine::AudioEngine::takePlayLog();
    const engine::MenuItem* button = item(index);
    const engine::Size size = button->getContentSize();
    // Converting from the button's own space takes in the position and scale of the box above it.
    const engine::Vec2 at = button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    tap(at.x, at.y);
  }
  /// Counts one cleared map; true when the box came up for it.
  bool clearOneMap() {
    // Comparing with the earlier pointer keeps a box that was still open from being taken for a
    // new one. Callers close each box before the next clear, so normally this is null.
    const engine::Node* before = game->ratingBox;
    game->levelEndRatingBox(true);
    return game->ratingBox != nullptr && game->ratingBox != before;
  }
};

// The count starts at nothing in the store, so `cleared` equals the stored count after each call.
// The run goes on to 110 to include a further number 25 after 85, and five refusals must leave the
// rated flag unset.
TEST_F(RatingTest, FreshInstallAsksAfterThe15th35th60thAnd85thClearedMap) {
  std::vector<int> askedAfter;
  for (int cleared = 1; cleared <= 110; ++cleared) {
    if (clearOneMap()) {
      askedAfter.push_back(cleared);
      press(1);  // "no, thanks"
      ASSERT_EQ(game->ratingBox, nullptr);
    }
  }
  EXPECT_EQ(askedAfter, (std::vector<int>{15, 35, 60, 85, 110}));
  EXPECT_EQ(store().getIntegerForKey(kCountKey), 110);
  EXPECT_FALSE(store().getBoolForKey(kRatedKey));
}

TEST_F(RatingTest, TheBoxComesUpOnlyOnTheRatingNumbers) {
  struct Case {
    int counted;  // cleared maps counted before this one
    bool shown;
  };
  // The box depends on the count after adding one: 14 becomes 15 and shows it, 15 becomes 16 and
  // does not. The last two cases guard the start of the 25-step series 60, 85, 110, 135: 9 becomes
  // 10 and -16 becomes -15, which both lie a multiple of 25 below 60 and still must not show it.
  const Case cases[] = {{0, false},  {8, false},  {13, false}, {14, true},  {15, false}, {33, false},
                        {34, true},  {35, false}, {58, false}, {59, true},  {60, false}, {84, true},
                        {109, true}, {134, true}, {9, false},  {-16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counted);
    store().setIntegerForKey(kCountKey, c.counted);
    EXPECT_EQ(clearOneMap(), c.shown);
    EXPECT_EQ(store().getIntegerForKey(kCountKey), c.counted + 1);
    // An open box would be the `before` of the next case's clearOneMap.
    if (game->ratingBox != nullptr) press(1);
  }
}

TEST_F(RatingTest, AClearThatDoesNotCountNeitherCountsNorShowsTheBox) {
  // With 14 stored, a clear that counts would bring up the box, so its absence here comes from the
  // false argument alone.
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(false);
  EXPECT_EQ(game->ratingBox, nullptr);
  EXPECT_EQ(store().getIntegerForKey(kCountKey), 14);
}

TEST_F(RatingTest, TheBoxBouncesInOverOneSecond) {
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  engine::Node* box = game->ratingBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getParent(), game);
  EXPECT_EQ(box->getLocalZOrder(), 9999);
  // Centred across; at half the height unless its panel would then reach the
  // start button of the centre target at full size: then just below it.
  EXPECT_FLOAT_EQ(box->getPositionX(), visible().width * 0.5f);
  const engine::Node* panel = box->getChildren().front();
  // The lower edge of the start button in the layer's space: from the field centre down to the
  // lower edge of the centre sprite, up by the button's y within that sprite, then down by half
  // the button's height.
  const float startBottom = HelloWorld::fieldCenter().y + game->titleStartItem->getPositionY() -
                            game->centerSprite->getContentSize().height * 0.5f -
                            game->titleStartItem->getContentSize().height * 0.5f;
  // The panel stands with its bottom on the root's origin, so this is the top edge at full size.
  // It is worked out from the content size because the box still has scale 0 here.
  const float top = box->getPositionY() + panel->getContentSize().height;
  EXPECT_LE(box->getPositionY(), visible().height * 0.5f);
  // One of two placements must hold exactly: half the screen height, or a top edge 20 points below
  // the start button. The next check makes the 20 points a limit for both.
  EXPECT_TRUE(box->getPositionY() == visible().height * 0.5f || top == startBottom - 20.0f) << top;
  EXPECT_LE(top, startBottom - 20.0f + 0.01f);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->getScale(), 0.0f);
  // Halfway through, the bounce is only required to have begun; the exact scale is checked at its
  // end.
  step(0.5f);
  EXPECT_GT(box->getScale(), 0.0f);
  step(0.5f);
  EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
}

TEST_F(RatingTest, RateStoresTheAnswerCallsTheHostOnceAndEndsTheCounting) {
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  press(0);
  EXPECT_EQ(game->ratingBox, nullptr);
  EXPECT_EQ(game->getChildByTag(9999), nullptr);
  EXPECT_TRUE(store().getBoolForKey(kRatedKey));
  EXPECT_EQ(hostCallsOf("rateTheApp").size(), 1u);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "");  // the buttons make no sound

  // From now on nothing is counted and no box comes up, not even on a rating number.
  for (int counted : {15, 34, 59}) {
    store().setIntegerForKey(kCountKey, counted);
    EXPECT_FALSE(clearOneMap());
    EXPECT_EQ(store().getIntegerForKey(kCountKey), counted);
    EXPECT_TRUE(store().getBoolForKey(kRatedKey));
  }
  EXPECT_EQ(hostCallsOf("rateTheApp").size(), 1u);
}

TEST_F(RatingTest, NoThanksOnlyClosesTheBox) {
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  engine::Node* box = game->ratingBox;
  // Closing takes the box off the layer, which may drop its last reference. The extra one keeps
  // the pointer valid for the checks below until the release, after which it must not be used.
  box->retain();  // to see what became of it
  press(1);
  EXPECT_EQ(game->ratingBox, nullptr);
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_FALSE(box->isVisible());
  box->release();
  EXPECT_TRUE(hostCallsOf("rateTheApp").empty());
  EXPECT_FALSE(store().getBoolForKey(kRatedKey));
  // Refusing does not take back the clear that brought up the box: 14 plus one stays 15.
  EXPECT_EQ(store().getIntegerForKey(kCountKey), 15);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "");
}

TEST_F(RatingTest, EachBoxTakesThePaletteOfItsMoment) {
  struct Look {
    int category;
    bool light;
    engine::Color3B panel, title, star, accent;
  };
  const Look dark{GameMode::classic, false, {59, 61, 65}, {250, 249, 244}, {255, 175, 0}, {7, 137, 164}};
  const Look light{GameMode::classicExpert, true,          {254, 253, 250},
                   {86, 107, 140},          {255, 201, 0}, {38, 186, 210}};
  int counted = 14;
  // Going back to dark after light shows that a box does not keep the colours of the one before.
  for (const Look& look : {dark, light, dark}) {
    SCOPED_TRACE(look.category);
    MapReader::getInstance()->selectedCategory = look.category;
    ASSERT_EQ(MapReader::getInstance()->useLightRatingBox(), look.light);
    store().setIntegerForKey(kCountKey, counted);
    ASSERT_TRUE(clearOneMap());
    EXPECT_EQ(panel()->getColor(), look.panel);
    const std::vector<engine::Node*>& parts = panel()->getChildren();
    ASSERT_EQ(parts.size(), 3u);  // title, star row, text block
    EXPECT_EQ(dynamic_cast<engine::Label&>(*parts[0]).getString(), "rate us!");
    EXPECT_EQ(parts[0]->getColor(), look.title);
    ASSERT_EQ(parts[1]->getChildrenCount(), 5u);
    for (const engine::Node* star : parts[1]->getChildren()) EXPECT_EQ(star->getColor(), look.star);
    // The rate button: accent, pressed panel; no thanks: panel, pressed accent.
    EXPECT_EQ(item(0)->getNormalImage()->getColor(), look.accent);
    EXPECT_EQ(item(0)->getSelectedImage()->getColor(), look.panel);
    EXPECT_EQ(item(1)->getNormalImage()->getColor(), look.panel);
    EXPECT_EQ(item(1)->getSelectedImage()->getColor(), look.accent);
    press(1);
    // Each round needs a count just below a rating number: 14, 34 and 59 lead to boxes at 15, 35
    // and 60.
    counted = counted == 14 ? 34 : 59;
  }
}

TEST_F(RatingTest, TheButtonsCarryTheirWordsInTheirColours) {
  MapReader::getInstance()->selectedCategory = GameMode::classicExpert;  // the light palette
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  struct Word {
    std::size_t item;
    bool selected;
    const char* text;
    engine::Color3B color;
  };
  // A word takes the panel colour on an accent background and the title colour on a panel
  // background, so pressing a button swaps both and the word stays readable. The two buttons are
  // each other's reverse.
  const Word words[] = {{0, false, "rate", {254, 253, 250}},
                        {0, true, "rate", {86, 107, 140}},
                        {1, false, "no, thanks", {86, 107, 140}},
                        {1, true, "no, thanks", {254, 253, 250}}};
  for (const Word& w : words) {
    SCOPED_TRACE(w.text);
    const engine::Node* image =
        w.selected ? item(w.item)->getSelectedImage() : item(w.item)->getNormalImage();
    ASSERT_EQ(image->getChildrenCount(), 1u);
    const auto& label = dynamic_cast<const engine::Label&>(*image->getChildren().front());
    EXPECT_EQ(label.getString(), w.text);
    EXPECT_EQ(label.getColor(), w.color);
    // The font size is cut to a whole number, not rounded: a scale of 0.7 gives 50.4 and so 50.
    EXPECT_EQ(label.getFontSize(), static_cast<int>(72.0f * game->uiScale));
    const engine::Size size = image->getContentSize();
    EXPECT_EQ(label.getPosition(), (engine::Vec2{size.width * 0.5f, size.height * 0.5f}));
  }
}

TEST_F(RatingTest, TheTextRowIsCentredWithAWordSpaceOfTheFontBetweenWords) {
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  const engine::Node* text = panel()->getChildren().at(2);
  ASSERT_EQ(text->getChildrenCount(), 4u);
  // The lambda names its return type to hand out a reference; plain deduction would try to copy
  // the label.
  const auto& label = [&](std::size_t i) -> const engine::Label& {
    return dynamic_cast<const engine::Label&>(*text->getChildren()[i]);
  };
  const char* expected[] = {"please rate", "yulox", "to help", "us improving the game"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(label(i).getString(), expected[i]);
  const float w1 = label(0).getContentSize().width;
  const float w2 = label(1).getContentSize().width;
  const float w3 = label(2).getContentSize().width;
  const float h = label(0).getContentSize().height;
  const float x1 = label(0).getPositionX();
  const float x2 = label(1).getPositionX();
  const float x3 = label(2).getPositionX();
  // Whole points, the row's start at minus half its whole width, each word
  // starting whole points after the one before it plus the font's space.
  const float space =
      engine::Label::createWithTTF(" ", HelloWorld::kFont, static_cast<float>(label(0).getFontSize()))
          ->getContentSize()
          .width;
  // With a space of almost no width, the gap checks below would accept words that run together.
  ASSERT_GT(space, 8.0f);
  const int total = static_cast<int>(w1 + w2 + w3 + 2.0f * space);
  // Both the width and its half are cut to whole numbers: a row 501.6 wide gives 501, then 250,
  // and starts at -250.
  EXPECT_EQ(x1, static_cast<float>(-(total / 2)));
  EXPECT_EQ(x2, std::trunc(x2));
  EXPECT_EQ(x3, std::trunc(x3));
  // Cutting the step from one word to the next loses less than a point, so the gap lies above
  // space - 1 and at most at space. A word 200.4 wide and a space of 15.3 give a step of 215 and a
  // gap of 14.6.
  EXPECT_GT(x2 - (x1 + w1), space - 1.0f);
  EXPECT_LE(x2 - (x1 + w1), space);
  EXPECT_GT(x3 - (x2 + w2), space - 1.0f);
  EXPECT_LE(x3 - (x2 + w2), space);
  EXPECT_NEAR(x1 + (x3 + w3), 0.0f, 10.0f);  // centred, give or take the truncations
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(label(i).getAnchorPoint(), (engine::Vec2{0.0f, 0.0f}));
    // The upper line stands on 0.05 h and the lower one hangs from -0.05 h, which leaves 0.1 h
    // between them around the block's origin. Together that makes the 2.1 line heights which the
    // panel reserves for the text.
    EXPECT_FLOAT_EQ(label(i).getPositionY(), 0.05f * h);
    EXPECT_EQ(label(i).getFontSize(), static_cast<int>(60.0f * game->uiScale));
  }
  EXPECT_EQ(label(3).getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
  EXPECT_EQ(label(3).getPosition(), (engine::Vec2{0.0f, -0.05f * h}));
}

TEST_F(RatingTest, ThePanelHoldsTitleStarsAndTextAboveTwoFlushButtons) {
  store().setIntegerForKey(kCountKey, 14);
  game->levelEndRatingBox(true);
  const engine::Node* box = panel();
  const engine::Size size = box->getContentSize();
  const std::vector<engine::Node*>& parts = box->getChildren();
  const engine::Node* title = parts[0];
  const engine::Node* stars = parts[1];
  const engine::Node* text = parts[2];
  const float titleHeight = title->getContentSize().height;
  // The star height is cut to whole points before it enters the layout, so the sums below match
  // exactly only with the cut value.
  const float starHeight = std::trunc(stars->getChildren().front()->getContentSize().height);
  const float lineHeight = text->getChildren().front()->getContentSize().height;

  EXPECT_EQ(box->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
  EXPECT_EQ(box->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(size.height, std::trunc(1.5f * titleHeight + 2.0f * starHeight + 2.1f * lineHeight));
  EXPECT_EQ(title->getPosition(), (engine::Vec2{size.width * 0.5f, size.height - 0.75f * titleHeight}));
  EXPECT_EQ(stars->getPosition(),
            (engine::Vec2{title->getPositionX(), title->getPositionY() - 1.5f * starHeight}));
  EXPECT_EQ(text->getPosition(), (engine::Vec2{size.width * 0.5f, stars->getPositionY() * 0.5f}));
  // The offsets run from -2 to 2 while the children count from 0. Stars 50 wide stand 54 apart, at
  // -108, -54, 0, 54 and 108, so the middle one is on the row's origin.
  for (int i = -2; i <= 2; ++i) {
    const engine::Node* star = stars->getChildren()[static_cast<std::size_t>(i + 2)];
    EXPECT_FLOAT_EQ(star->getPositionX(), static_cast<float>(i) * star->getContentSize().width * 1.08f);
  }

  // In the box root's space: the panel spans [-w/2, w/2]; the buttons hang 10
  // points below it, flush with its edges and 10 points apart.
  const engine::Rect rate = item(0)->getBoundingBox();
  const engine::Rect noThanks = item(1)->getBoundingBox();
  // Two buttons 300 wide give a panel of 610: rate spans -305 to -5 and no thanks 5 to 305.
  // Changing a button's width or the gap therefore changes the panel's width too.
  EXPECT_FLOAT_EQ(size.width, 2.0f * rate.size.width + 10.0f);
  EXPECT_FLOAT_EQ(rate.origin.x, -size.width * 0.5f);
  EXPECT_FLOAT_EQ(noThanks.origin.x + noThanks.size.width, size.width * 0.5f);
  EXPECT_FLOAT_EQ(noThanks.origin.x - (rate.origin.x + rate.size.width), 10.0f);
  EXPECT_FLOAT_EQ(rate.origin.y + rate.size.height, -10.0f);
  EXPECT_FLOAT_EQ(noThanks.origin.y + noThanks.size.height, -10.0f);
}

}  // namespace
