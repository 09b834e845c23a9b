// The title scene's game-mode menu and level grid, on the pages' own level
// file (tests/data/menu/maps.xml): classic 30 maps in sections from 0 (need
// 0), 7 (need 3) and 20 (need 12) with 30 expert maps; termination 3 maps;
// expansion 12 maps and 2 expert; go round none.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/MapReader.h"
#include "menu/GridLayout.h"
#include "menu/TitleMenu.h"
#include "menu/TitleSubmenu.h"
#include "tests/unit/menu/TitleSceneFixture.h"

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kDone{40, 192, 211};

std::string mapName(const char* prefix, int number) {
  return std::string(prefix) + (number < 10 ? "0" : "") + std::to_string(number);
}

/// A running title scene on a 960 x 1706 screen over the shipped sheets and
/// the pages' level file, with a fresh progress store.
class TitlePagesTest : public TitleSceneFixture {
protected:
  TitlePagesTest() : TitleSceneFixture({std::string(YULOX_TEST_DATA_DIR) + "/menu", YULOX_ASSETS_DIR}) {}

  /// Stores maps `prefix`01 to `prefix``count` as done (before the level
  /// database reads them).
  static void markDone(const char* prefix, int count) {
    for (int i = 1; i <= count; ++i)
      engine::KeyValueStore::instance().setBoolForKey("com.zup.yulox.d." + mapName(prefix, i), true);
  }

  /// Reads the level file and starts the title scene on its main page.
  void start() {
    readLevels();
    runTitle();
  }

  /// Starts and opens the level grid of normal mode `index`.
  void openGrid(int index) {
    start();
    title->enterSubmenu();
    title->selectCategory(index);
    grid = title->levelGrid;
    ASSERT_NE(grid, nullptr);
  }

  engine::Sprite* slot(int position) const {
    return static_cast<engine::Sprite*>(grid->gridNode->getChildByTag(position));
  }

  /// Where slot `position` is on the screen.
  engine::Vec2 onScreen(int position) const {
    const engine::Sprite* s = slot(position);
    return s->convertToWorldSpace(s->getAnchorPointInPoints());
  }

  static void touch(engine::Vec2 at) { director().getEventDispatcher().dispatchTouchBegan(at); }
  static void release(engine::Vec2 at) { director().getEventDispatcher().dispatchTouchEnded(at); }
  static void tap(engine::Vec2 at) {
    touch(at);
    release(at);
  }

  static std::vector<std::string> texts(const engine::Node& node) {
    std::vector<std::string> result;
    for (const engine::Node* child : node.getChildren()) {
      if (const auto* label = dynamic_cast<const engine::Label*>(child)) result.push_back(label->getString());
    }
    return result;
  }

  TitleSubmenu* grid = nullptr;
};

// --- game-mode menu ------------------------------------------------------------

TEST_F(TitlePagesTest, TilePercentagesAreTruncatedAndCountNormalAndExpertMaps) {
  markDone("c", 12);
  markDone("cx", 3);
  markDone("t", 1);
  start();
  struct Case {
    int total, done;
    const char* percent;
    const char* count;
  };
  for (const Case& c : {Case{60, 15, "25%", "15/60"}, Case{3, 1, "33%", "1/3"}, Case{3, 2, "66%", "2/3"},
                        Case{0, 0, "0%", "0/0"}, Case{7, 7, "100%", "7/7"}}) {
    engine::MenuItem* tile = title->getCategoryItem("classic", c.total, c.done, 0);
    for (engine::Node* image : {tile->getNormalImage(), tile->getSelectedImage()}) {
      const std::vector<std::string> labels = texts(*image);
      ASSERT_EQ(labels.size(), 3u);
      EXPECT_EQ(labels[0], "classic");
      EXPECT_EQ(labels[1], c.percent) << c.done << " of " << c.total;
      EXPECT_EQ(labels[2], c.count);
    }
  }
  // The menu counts both lists of each mode when it is built.
  title->enterSubmenu();
  const auto percentOf = [&](int tag) {
    auto* tile = static_cast<engine::MenuItem*>(title->categoryMenu->getChildByTag(tag));
    return texts(*tile->getNormalImage());
  };
  EXPECT_EQ(percentOf(1), (std::vector<std::string>{"classic", "25%", "15/60"}));
  EXPECT_EQ(percentOf(2), (std::vector<std::string>{"termination", "33%", "1/3"}));
  EXPECT_EQ(percentOf(3), (std::vector<std::string>{"expansion", "0%", "0/14"}));
  EXPECT_EQ(percentOf(4), (std::vector<std::string>{"go round", "0%", "0/0"}));
}

TEST_F(TitlePagesTest, TilesMeetAroundTheCentreAndSlideFromTheirParkedPlaces) {
  start();
  title->enterSubmenu();
  struct Case {
    int tag;
    engine::Vec2 anchor, home, parked;
  };
  const float w = 960.0f, h = 1706.0f;
  const Case cases[] = {{1, {1, 0}, {w / 2 - 30, h / 2 + 40}, {-w / 2, h / 2 + 40}},
                        {2, {0, 0}, {w / 2 + 30, h / 2 + 40}, {1.5f * w, h / 2 + 40}},
                        {3, {1, 1}, {w / 2 - 30, h / 2 - 40}, {-w / 2, h / 2 - 40}},
                        {4, {0, 1}, {w / 2 + 30, h / 2 - 40}, {1.5f * w, h / 2 - 40}}};
  // The slide in starts from the parked places; the top row moves at once,
  // the bottom row 0.2 s later; all are home after 1.2 s.
  runFrames(6);
  for (const Case& c : cases) {
    const engine::Node* tile = title->categoryMenu->getChildByTag(c.tag);
    EXPECT_EQ(tile->getAnchorPoint(), c.anchor) << c.tag;
    const bool bottomRow = c.tag >= 3;
    EXPECT_EQ(tile->getPosition() == c.parked, bottomRow) << c.tag;
  }
  runFrames(72);
  for (const Case& c : cases)
    EXPECT_EQ(title->categoryMenu->getChildByTag(c.tag)->getPosition(), c.home) << c.tag;
  // Back: they slide out to the parked places.
  title->menuBackPressed();
  runFrames(73);
  for (const Case& c : cases)
    EXPECT_EQ(title->categoryMenu->getChildByTag(c.tag)->getPosition(), c.parked) << c.tag;
}

TEST_F(TitlePagesTest, BackDuringASlideStartsTheNewSlideFromHome) {
  start();
  title->enterSubmenu();
  runFrames(10);  // the tiles are on their way in
  const engine::Node* classic = title->categoryMenu->getChildByTag(1);
  ASSERT_NE(classic->getPosition(), (engine::Vec2{450.0f, 893.0f}));
  title->menuBackPressed();
  // The slide out starts from home, whatever the slide in had reached.
  EXPECT_EQ(classic->getPosition(), (engine::Vec2{450.0f, 893.0f}));
  EXPECT_EQ(title->categoryMenu->getChildByTag(4)->getPosition(), (engine::Vec2{510.0f, 813.0f}));
  runFrames(73);
  EXPECT_EQ(classic->getPosition(), (engine::Vec2{-480.0f, 893.0f}));
  EXPECT_EQ(title->pageState, 0);
}

TEST_F(TitlePagesTest, IconsTurnAtTheirRates) {
  start();
  struct Turn {
    int index;
    std::size_t child;  // of the icon node
    float degreesAfterOneSecond;
  };
  std::vector<engine::Node*> icons;
  for (int index = 0; index < 4; ++index) {
    icons.push_back(title->getIconNode(index));
    title->addChild(icons.back());
  }
  ASSERT_EQ(title->getIconNode(4)->getChildrenCount(), 0u);
  ASSERT_EQ(title->getIconNode(-1)->getChildrenCount(), 0u);
  runFrames(60);
  for (const Turn& t : {Turn{0, 1, 180.0f}, Turn{0, 2, -120.0f}, Turn{1, 1, 180.0f}, Turn{2, 1, 120.0f},
                        Turn{3, 1, 120.0f}, Turn{3, 2, -90.0f}}) {
    EXPECT_NEAR(icons[static_cast<std::size_t>(t.index)]->getChildren()[t.child]->getRotation(),
                t.degreesAfterOneSecond, 0.5f)
        << "icon " << t.index << " child " << t.child;
  }
  EXPECT_EQ(icons[3]->getChildren()[2]->getChildren()[0]->getPosition(), (engine::Vec2{0.0f, 86.0f}));
}

TEST_F(TitlePagesTest, ExpansionArrowsSitOnTheirDiagonalsAndLeapOutward) {
  start();
  engine::Node* icon = title->getIconNode(2);
  title->addChild(icon);
  ASSERT_EQ(icon->getChildrenCount(), 6u);
  const float holderDegrees[] = {-45.0f, 45.0f, 135.0f, -135.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Node* holder = icon->getChildren()[2 + i];
    const engine::Node* arrow = holder->getChildren()[0];
    EXPECT_EQ(holder->getRotation(), holderDegrees[i]);
    EXPECT_EQ(arrow->getRotation(), -holderDegrees[i]);
    EXPECT_EQ(arrow->getPosition(), (engine::Vec2{0.0f, 94.0f}));
  }
  const engine::Node* arrow = icon->getChildren()[2]->getChildren()[0];
  runFrames(15);  // a quarter of the leap: half-way up the first of two jumps
  EXPECT_GT(arrow->getPositionY(), 94.0f + 30.0f);
  EXPECT_FLOAT_EQ(arrow->getPositionX(), 0.0f);
  runFrames(45);  // the leap ends where it started, then a pause of 1 s
  EXPECT_NEAR(arrow->getPositionY(), 94.0f, 0.01f);
  runFrames(30);
  EXPECT_NEAR(arrow->getPositionY(), 94.0f, 0.01f);
}

TEST_F(TitlePagesTest, ATileAlwaysOpensTheNormalVariantWithItsName) {
  const char* headers[] = {"ruzezor classic", "ruzezor termination", "ruzezor expansion", "ruzezor go round"};
  start();
  title->enterSubmenu();
  for (int index = 0; index < 4; ++index) {
    MapReader::getInstance()->selectedCategory = 17;  // whatever was chosen before
    title->selectCategory(index);
    EXPECT_EQ(MapReader::getInstance()->selectedCategory, index);
    EXPECT_EQ(title->headerLabel->getString(), headers[index]);
    EXPECT_EQ(title->pageState, 2);
    title->hcModeSelected(true);
    EXPECT_EQ(MapReader::getInstance()->selectedCategory, index + 16);
    EXPECT_EQ(title->headerLabel->getString(), headers[index]) << "the strip leaves the header";
    title->menuBackPressed();
    EXPECT_EQ(title->headerLabel->getString(), "ruzezor");
  }
}

TEST_F(TitlePagesTest, TheStripSwitchesVariantsOnceAndClicksOnlyThen) {
  openGrid(0);
  (void)engine::AudioEngine::takePlayLog();
  struct Step {
    bool hardcore;
    int category;
    bool clicks;
  };
  for (const Step& s :
       {Step{true, 16, true}, Step{true, 16, false}, Step{false, 0, true}, Step{false, 0, false}}) {
    title->hcModeSelected(s.hardcore);
    EXPECT_EQ(MapReader::getInstance()->selectedCategory, s.category);
    EXPECT_EQ(engine::AudioEngine::takePlayLog().empty(), !s.clicks) << s.hardcore;
    EXPECT_EQ(grid->isExpert, s.category == 16);
  }
}

// --- level grid --------------------------------------------------------------------

TEST_F(TitlePagesTest, SlotsStandOnTheLayoutsPlacesWithTheirNumbers) {
  openGrid(0);
  ASSERT_EQ(grid->gridNode->getChildrenCount(), 30u);
  EXPECT_GE(grid->getContentSize().height, grid->getViewSize().height);
  EXPECT_FLOAT_EQ(grid->getViewSize().height, 0.8305979f * 1706.0f);
  const float columns[] = {130, 305, 480, 655, 830};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(slot(i)->getPositionX(), columns[i % 5]) << i;
  // Position 7 stands behind a heading: a new row in the first column.
  EXPECT_FLOAT_EQ(slot(7)->getPositionX(), 130.0f);
  EXPECT_LT(slot(7)->getPositionY(), slot(5)->getPositionY() - 175.0f);
  const auto* number = dynamic_cast<const engine::Label*>(slot(29)->getChildren()[0]);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getString(), "30");
  EXPECT_EQ(number->getFontSize(), 72);
}

TEST_F(TitlePagesTest, SectionsCloseThePositionsBehindThem) {
  struct Case {
    int done;
    int firstClosed;  // 30 for none
    std::vector<const char*> notes;
  };
  const Case cases[] = {
      {0, 7, {"complete", "3", "more levels to unlock", "complete", "12", "more levels to unlock"}},
      {5, 20, {"complete", "7", "more levels to unlock"}},
      {12, 30, {}}};
  // The store keeps its keys from case to case: the done counts only grow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    TearDown();
    SetUp();
    markDone("c", c.done);
    openGrid(0);
    for (int position = 0; position < 30; ++position) {
      const bool closed = position >= c.firstClosed;
      EXPECT_EQ(grid->isMapDone(position), !closed) << position;
      const engine::Node* lock = slot(position)->getChildByTag(TitleSubmenu::kLockIconTag);
      EXPECT_EQ(lock != nullptr && lock->isVisible(), closed) << position;
      EXPECT_EQ(slot(position)->getChildren()[0]->isVisible(), !closed) << position;
      const bool done = position < c.done;
      EXPECT_EQ(slot(position)->getColor(), done ? kDone : kWhite) << position;
    }
    std::vector<std::string> notes;
    for (const engine::Node* heading : grid->separatorNode->getChildren()) {
      const std::vector<std::string> labels = texts(*heading);
      notes.insert(notes.end(), labels.begin() + 1, labels.end());
    }
    EXPECT_EQ(notes, std::vector<std::string>(c.notes.begin(), c.notes.end()));
  }
}

TEST_F(TitlePagesTest, HeadingNotesStandOnOneCentredLine) {
  openGrid(0);
  const engine::Node* open = grid->separatorNode->getChildren()[0];
  const engine::Node* closed = grid->separatorNode->getChildren()[1];
  const auto* openName = static_cast<const engine::Label*>(open->getChildren()[0]);
  EXPECT_EQ(openName->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(open->getContentSize().height, openName->getContentSize().height);

  const auto& parts = closed->getChildren();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0]->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
  const float complete = parts[1]->getContentSize().width;
  const float number = parts[2]->getContentSize().width;
  const float width = complete + number + parts[3]->getContentSize().width + 20.0f;
  const auto x0 = static_cast<float>(-(static_cast<int>(width) / 2));
  EXPECT_EQ(parts[1]->getPosition(), (engine::Vec2{x0, 0.0f}));
  EXPECT_EQ(parts[2]->getPosition(), (engine::Vec2{x0 + complete + 10.0f, 0.0f}));
  EXPECT_EQ(parts[3]->getPosition(), (engine::Vec2{x0 + complete + 20.0f + number, 0.0f}));
  EXPECT_EQ(parts[2]->getColor(), kDone);
  EXPECT_FLOAT_EQ(closed->getContentSize().height,
                  parts[0]->getContentSize().height + parts[1]->getContentSize().height);
  // The heading takes the row after slot 7 (two slots into the second row).
  EXPECT_FLOAT_EQ(closed->getPositionY(),
                  slot(5)->getPositionY() - 175.0f - closed->getContentSize().height / 2.0f);
}

TEST_F(TitlePagesTest, ExpertGridOpensAt25DoneNormalMaps) {
  struct Case {
    int normalDone;
    bool locked;
    int counted;
    const char* missing;
  };
  // The store keeps its keys from case to case: the done counts only grow.
  for (const Case& c : {Case{0, true, 0, "25"}, Case{24, true, 24, "1"}, Case{25, false, 25, nullptr},
                        Case{30, false, 25, nullptr}}) {
    SCOPED_TRACE(c.normalDone);
    TearDown();
    SetUp();
    markDone("c", c.normalDone);
    openGrid(0);
    title->hcModeSelected(true);
    EXPECT_EQ(grid->expertLocked, c.locked);
    EXPECT_EQ(grid->expertDoneCount, c.counted);
    EXPECT_EQ(grid->expertLockNode->isVisible(), c.locked);
    for (int position = 0; position < 30; ++position) {
      const engine::Node* lock = slot(position)->getChildByTag(TitleSubmenu::kLockIconTag);
      EXPECT_EQ(lock != nullptr && lock->isVisible(), c.locked) << position;
    }
    if (c.missing != nullptr) {
      EXPECT_EQ(texts(*grid->expertLockNode),
                (std::vector<std::string>{"complete", c.missing, "more levels from", "classic",
                                          "to unlock this mode"}));
      // The message takes the top of the content and pushes the rows down.
      EXPECT_FLOAT_EQ(grid->expertLockNode->getPositionY(),
                      grid->getContentSize().height - grid->expertLockNode->getContentSize().height);
      EXPECT_NEAR(slot(0)->getPositionY(),
                  grid->getContentSize().height - GridLayout::topGap(960.0f) -
                      grid->expertLockNode->getContentSize().height - 87.5f,
                  0.01f);
    }
  }
}

TEST_F(TitlePagesTest, ExpertMessageNamesTheNormalMode) {
  openGrid(2);
  struct Case {
    int category;
    const char* name;
  };
  for (const Case& c :
       {Case{16, "classic"}, Case{17, "termination"}, Case{18, "expansion"}, Case{19, "go round"}}) {
    MapReader::getInstance()->selectedCategory = c.category;
    grid->reloadData();
    ASSERT_TRUE(grid->expertLocked);
    EXPECT_EQ(texts(*grid->expertLockNode)[3], c.name);
  }
}

TEST_F(TitlePagesTest, AShorterListHidesTheExtraSlotsAndReusesTheRest) {
  openGrid(0);
  std::vector<engine::Sprite*> slots;
  for (int i = 0; i < 30; ++i) slots.push_back(slot(i));
  MapReader::getInstance()->selectedCategory = 1;  // termination: 3 maps
  grid->reloadData();
  ASSERT_EQ(grid->gridNode->getChildrenCount(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(slot(i)->isVisible(), i < 3) << i;
  EXPECT_TRUE(grid->separatorNode->getChildren().empty());
  MapReader::getInstance()->selectedCategory = 0;
  grid->reloadData();
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(slot(i), slots[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(slot(i)->isVisible()) << i;
  }
}

TEST_F(TitlePagesTest, PressedSlotsDarkenAndTakeTheirColourBack) {
  markDone("c", 2);
  openGrid(0);
  runFrames(90);
  // An open, done slot: 70 % of its cyan while pressed.
  touch(onScreen(0));
  EXPECT_EQ(grid->pressedSlot, slot(0));
  EXPECT_EQ(slot(0)->getColor(), (engine::Color3B{28, 134, 147}));
  EXPECT_EQ(grid->getNormalButtonColor2(), kDone);
  // Becoming a drag gives it its colour back.
  director().getEventDispatcher().dispatchTouchMoved(onScreen(0) + engine::Vec2{0.0f, 40.0f});
  EXPECT_EQ(grid->pressedSlot, nullptr);
  EXPECT_EQ(slot(0)->getColor(), kDone);
  release(onScreen(0));
  runFrames(2);
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  // An open slot of a map not done: white, 70 % while pressed.
  runFrames(30);
  touch(onScreen(3));
  EXPECT_EQ(slot(3)->getColor(), (engine::Color3B{178, 178, 178}));
  EXPECT_EQ(grid->getNormalButtonColor2(), kWhite);
  director().getEventDispatcher().dispatchTouchCancelled(onScreen(3));
  EXPECT_EQ(slot(3)->getColor(), kWhite);
  // A closed slot is not pressed.
  touch(onScreen(8));
  EXPECT_EQ(grid->pressedSlot, nullptr);
  EXPECT_EQ(slot(8)->getColor(), kWhite);
  release(onScreen(8));
  EXPECT_EQ(grid->getNormalButtonColor2(), kDone) << "no slot pressed";
}

TEST_F(TitlePagesTest, ATapOnAnOpenSlotStartsItsMapOnTheNextFrame) {
  openGrid(0);
  runFrames(90);
  (void)engine::AudioEngine::takePlayLog();
  tap(onScreen(4));
  EXPECT_TRUE(grid->isScheduled(TitleSubmenu::kTaggingItemKey));
  EXPECT_EQ(slot(4)->getColor(), (engine::Color3B{178, 178, 178}));
  EXPECT_EQ(MapReader::getInstance()->selectedSubmap, 0);
  runFrames(1);
  EXPECT_FALSE(grid->isScheduled(TitleSubmenu::kTaggingItemKey));
  EXPECT_EQ(MapReader::getInstance()->selectedSubmap, 4);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  const engine::Node* overlay = title->getChildByTag(TitleMenu::kLoadingOverlayTag);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getLocalZOrder(), 120);
  EXPECT_EQ(texts(*overlay), std::vector<std::string>{"Loading..."});
  // That frame draws the overlay; the game scene is not built yet.
  EXPECT_FALSE(director().isInTransition());
  EXPECT_EQ(currentTitleMenu, title);
  // In the next one the overlay's call-back makes the game scene and fades
  // over to it; the title no longer counts as the live title and leaves with
  // its scene.
  const engine::RefPtr<engine::Node> titleScene(title->getParent());
  runFrames(1);
  EXPECT_EQ(currentTitleMenu, nullptr);
  EXPECT_TRUE(director().isInTransition());
  runFrames(30);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_EQ(director().getRunningScene()->getName(), "game");
  EXPECT_FALSE(titleScene->isRunning());
}

TEST_F(TitlePagesTest, TapsOnClosedSlotsAndAClosedExpertGridDoNothing) {
  openGrid(0);
  runFrames(90);
  (void)engine::AudioEngine::takePlayLog();
  tap(onScreen(10));
  runFrames(3);
  EXPECT_EQ(MapReader::getInstance()->selectedSubmap, 0);
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "");

  title->hcModeSelected(true);
  grid->scrollToTop(title->topBar->getContentSize().height);
  (void)engine::AudioEngine::takePlayLog();
  touch(onScreen(0));
  EXPECT_EQ(grid->pressedSlot, nullptr);
  release(onScreen(0));
  runFrames(3);
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "");
}

TEST_F(TitlePagesTest, StartingAClosedPositionOnlySelectsIt) {
  openGrid(0);
  grid->menuItemClicked(12);
  EXPECT_EQ(MapReader::getInstance()->selectedSubmap, 12);
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  grid->menuItemClicked(6);
  EXPECT_NE(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
}

TEST_F(TitlePagesTest, TheGridScrollsToItsTopUnderTheStrip) {
  openGrid(0);
  const float barHeight = title->topBar->getContentSize().height;
  // 30 maps with headings: taller than the view, so the content's top meets the strip.
  EXPECT_FLOAT_EQ(grid->getContentOffset().y, 1706.0f - grid->getContentSize().height - barHeight - 128.0f);
  title->menuBackPressed();
  title->selectCategory(1);  // 3 maps: the content is the view's height
  EXPECT_FLOAT_EQ(grid->getContentSize().height, grid->getViewSize().height);
  const float y = 1706.0f - grid->getContentSize().height - barHeight - 128.0f;
  EXPECT_FLOAT_EQ(grid->getContentOffset().y, y < 0.0f ? y : 0.0f);
}

// --- inputs that overlap the page moves ------------------------------------------

/// The centre of `node` on the screen.
engine::Vec2 centreOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

TEST_F(TitlePagesTest, ATileTappedWhileItsPageLeavesDoesNothing) {
  start();
  title->enterSubmenu();
  runFrames(80);
  title->menuBackPressed();
  // The bottom row waits 0.2 s before it leaves: it is still at home here.
  runFrames(6);
  const engine::Node* expansion = title->categoryMenu->getChildByTag(3);
  ASSERT_EQ(expansion->getPosition(), (engine::Vec2{450.0f, 813.0f}));
  const int category = MapReader::getInstance()->selectedCategory;
  tap(centreOf(*expansion));
  EXPECT_EQ(title->pageState, TitleMenu::kMainPage);
  EXPECT_EQ(title->levelGrid, nullptr);
  EXPECT_EQ(MapReader::getInstance()->selectedCategory, category);
  // Back on the game-mode page the tiles act again.
  title->enterSubmenu();
  runFrames(80);
  tap(centreOf(*expansion));
  EXPECT_EQ(title->pageState, TitleMenu::kLevelGrid);
  EXPECT_EQ(MapReader::getInstance()->selectedCategory, 2);
}

TEST_F(TitlePagesTest, TheSecondTapOfADoubleTapOnATileStartsNoMap) {
  openGrid(0);
  title->menuBackPressed();
  runFrames(80);
  // A point of the classic tile under which the grid has an open slot.
  const auto* classic = static_cast<const engine::MenuItem*>(title->categoryMenu->getChildByTag(1));
  engine::Vec2 point;
  bool found = false;
  for (int position = 0; position < 7 && !found; ++position) {
    point = onScreen(position);
    found = classic->containsWorldPoint(point);
  }
  ASSERT_TRUE(found);
  tap(point);
  ASSERT_EQ(title->pageState, TitleMenu::kLevelGrid);
  ASSERT_EQ(grid->slotAt(point), slot(grid->slotAt(point)->getTag()));
  // The second tap, a few frames later, lands on the grid while it comes in.
  runFrames(8);
  tap(point);
  runFrames(3);
  EXPECT_FALSE(grid->isScheduled(TitleSubmenu::kTaggingItemKey));
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  EXPECT_EQ(grid->pressedSlot, nullptr);
  // Once the grid is in, the same tap starts the map.
  runFrames(20);
  tap(point);
  runFrames(1);
  EXPECT_NE(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
}

/// Checks that the frame of the title stands as the page table has it for
/// `page`, once every motion has ended.
void expectPageRow(const TitleMenu& title, int page) {
  const float h = 1706.0f;
  const float bar = title.topBar->getContentSize().height;
  const bool main = page == TitleMenu::kMainPage;
  EXPECT_EQ(title.pageState, page);
  EXPECT_FLOAT_EQ(title.topBar->getPositionY(), main ? h + bar : h);
  EXPECT_FLOAT_EQ(title.bottomPanel->getScaleY(),
                  main ? 1.0f : (h - bar) / title.bottomPanel->getContentSize().height);
  EXPECT_EQ(title.bottomPanel->getColor(),
            page == TitleMenu::kLevelGrid ? (engine::Color3B{242, 238, 227}) : (engine::Color3B{63, 65, 68}));
  EXPECT_FLOAT_EQ(title.mainButtonsMenu->getPositionY(), main ? 0.0f : -0.5f * h);
  EXPECT_EQ(title.mainButtonsMenu->isEnabled(), main);
  EXPECT_EQ(title.startMenu->isEnabled(), main);
  if (title.categoryMenu != nullptr) {
    EXPECT_EQ(title.categoryMenu->isEnabled(), page == TitleMenu::kModePage);
    EXPECT_EQ(title.categoryMenu->isVisible(), page != TitleMenu::kLevelGrid);
    const float x = title.categoryMenu->getChildByTag(1)->getPositionX();
    EXPECT_FLOAT_EQ(x, page == TitleMenu::kModePage ? 450.0f : -480.0f);
    if (page == TitleMenu::kLevelGrid) {
      EXPECT_FALSE(title.modesTitleLabel->isVisible());
    } else {
      EXPECT_FLOAT_EQ(title.modesTitleLabel->getPositionY(),
                      page == TitleMenu::kModePage ? 0.85f * h : 1.5f * h);
    }
  }
  EXPECT_FLOAT_EQ(title.modeToggleMenu->getPositionY(), page == TitleMenu::kLevelGrid ? h - bar - 128.0f : h);
  if (title.levelGrid != nullptr) {
    EXPECT_EQ(title.levelGrid->isVisible(), page == TitleMenu::kLevelGrid);
  }
  if (title.optionsPageNode != nullptr) {
    EXPECT_EQ(title.optionsPageNode->isVisible(), page == TitleMenu::kOptionsPage);
    EXPECT_EQ(title.optionsMenu->isEnabled(), page == TitleMenu::kOptionsPage);
  }
}

TEST_F(TitlePagesTest, QuickPageMovesEndAsTheirLastMoveLeavesThem) {
  // Each case: the page moves, with the frames run before each; the page it ends on.
  enum Move { kStart, kBack, kClassicTile, kGear };
  struct Step {
    int framesBefore;
    Move move;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int page;
  };
  const Case cases[] = {
      {"start, back, start within 0.1 s", {{0, kStart}, {3, kBack}, {3, kStart}}, TitleMenu::kModePage},
      {"start, back", {{0, kStart}, {3, kBack}}, TitleMenu::kMainPage},
      {"start, back, start, back", {{0, kStart}, {2, kBack}, {2, kStart}, {2, kBack}}, TitleMenu::kMainPage},
      {"a tile while the page comes in", {{0, kStart}, {2, kClassicTile}}, TitleMenu::kLevelGrid},
      {"back from the grid, then a tile",
       {{0, kStart}, {80, kClassicTile}, {80, kBack}, {3, kClassicTile}},
       TitleMenu::kLevelGrid},
      {"a tile, back at once", {{0, kStart}, {80, kClassicTile}, {2, kBack}}, TitleMenu::kModePage},
      {"a tile, back, back", {{0, kStart}, {80, kClassicTile}, {2, kBack}, {2, kBack}}, TitleMenu::kMainPage},
      // The gear's page moves the frame by the same motions, and replaces only those.
      {"the gear, back at once", {{0, kGear}, {2, kBack}}, TitleMenu::kMainPage},
      {"the gear, back, start", {{0, kGear}, {3, kBack}, {3, kStart}}, TitleMenu::kModePage},
      {"back, back from the grid, the gear while the panel tints",
       {{0, kStart}, {80, kClassicTile}, {80, kBack}, {2, kBack}, {2, kGear}},
       TitleMenu::kOptionsPage},
  };
  readLevels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    runTitle();
    for (const Step& step : c.steps) {
      runFrames(step.framesBefore);
      switch (step.move) {
        case kStart:
          title->enterSubmenu();
          break;
        case kBack:
          title->menuBackPressed();
          break;
        case kClassicTile:
          title->selectCategory(0);
          break;
        case kGear:
          title->buttonOptionsPressed();
          break;
      }
    }
    runFrames(120);
    expectPageRow(*title, c.page);
  }
}

TEST_F(TitlePagesTest, TheBottomStripSwallowsTouchesOverASlot) {
  markDone("c", 30);  // every section open
  openGrid(0);
  runFrames(90);
  // A point of the strip (the bottom 128 points) over an open slot.
  std::optional<engine::Vec2> point;
  for (float y = 120.0f; y > 0.0f && !point; y -= 8.0f) {
    const engine::Vec2 at{480.0f, y};
    if (const engine::Sprite* hit = grid->slotAt(at); hit != nullptr && grid->isMapDone(hit->getTag()))
      point = at;
  }
  ASSERT_TRUE(point.has_value());
  tap(*point);
  runFrames(3);
  EXPECT_FALSE(grid->isScheduled(TitleSubmenu::kTaggingItemKey));
  EXPECT_EQ(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
  // Just above the strip the grid takes taps as ever.
  const engine::Vec2 above = onScreen(0);
  ASSERT_GT(above.y, 128.0f);
  tap(above);
  runFrames(1);
  EXPECT_NE(title->getChildByTag(TitleMenu::kLoadingOverlayTag), nullptr);
}

TEST_F(TitlePagesTest, TheLitStripButtonIsAlwaysTheSelectedDifficultys) {
  openGrid(0);
  runFrames(30);
  const float y = 1706.0f - title->topBar->getContentSize().height - 64.0f;
  const engine::Vec2 normal{240.0f, y}, hardcore{720.0f, y}, off{480.0f, 600.0f};
  auto lit = [this] { return std::pair{title->isModeToggleLit(false), title->isModeToggleLit(true)}; };
  ASSERT_EQ(lit(), std::pair(true, false));
  // A press on the lit button that slides off keeps it lit.
  touch(normal);
  director().getEventDispatcher().dispatchTouchMoved(off);
  release(off);
  EXPECT_EQ(lit(), std::pair(true, false));
  EXPECT_EQ(MapReader::getInstance()->selectedCategory, 0);
  // A press on the other one that slides off changes nothing either.
  touch(hardcore);
  director().getEventDispatcher().dispatchTouchMoved(off);
  release(off);
  EXPECT_EQ(lit(), std::pair(true, false));
  // A tap switches the light with the difficulty, also a second time.
  for (int i = 0; i < 2; ++i) {
    tap(hardcore);
    EXPECT_EQ(lit(), std::pair(false, true));
    EXPECT_EQ(MapReader::getInstance()->selectedCategory, 16);
  }
  tap(normal);
  EXPECT_EQ(lit(), std::pair(true, false));
  EXPECT_EQ(MapReader::getInstance()->selectedCategory, 0);
}

}  // namespace
