/*
 * Drives a menu by calling its touch methods directly, with no renderer and no event dispatch, and
 * checks which item is selected and which call-backs run. A touch starts with touchBegan, whose
 * result says whether the menu claims it; a claimed touch may then move and finishes with
 * touchEnded or touchCancelled. Call-backs append the pressed item to a shared list, which the
 * tests compare with the activations they expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Menu.h"

namespace engine {
namespace {

/// A plain node of `size`, standing in for a sprite.
Node* image(Size size) {
  // The node is not retained here; it lives until the pool is drained unless a parent takes it.
  Node* node = Node::create();
  node->setContentSize(size);
  return node;
}

/// A menu at (0, 0) on a root node with one 50 x 40 item centred at (100, 100):
/// the item covers x 75..125, y 80..120 on screen.
class MenuTest : public ::testing::Test {
public:  // the case table's set-up steps reach in
  void SetUp() override {
    activations.clear();
    onActivate = nullptr;
    root = Node::create();
    normal = image({50, 40});
    selectedImage = image({50, 40});
    // The press is recorded before onActivate runs, so it is counted even when that hook takes the
    // menu apart.
    item = MenuItem::create(normal, selectedImage, [this](MenuItem* pressed) {
      activations.push_back(pressed);
      if (onActivate) onActivate();
    });
    item->setPosition(100, 100);
    menu = Menu::createWithItems({item});
    root->addChild(menu);
  }
  // Releasing the root and then draining the pool frees the tree between tests. The table test
  // also calls this by hand between its cases.
  void TearDown() override {
    root.reset();
    AutoreleasePool::instance().drain();
  }

  // Both halves matter: showing the selected image without hiding the normal one would draw the
  // two on top of each other.
  [[nodiscard]] bool showsSelected() const { return selectedImage->isVisible() && !normal->isVisible(); }

  /// One more 50 x 40 item centred at `position`, at `z` among the menu's
  /// children; its activations are recorded too.
  MenuItem* addItem(Vec2 position, int z = 0) {
    // This item has no selected image; the tests that use it look at its selected flag and its
    // activations.
    MenuItem* added = MenuItem::create(image({50, 40}), nullptr,
                                       [this](MenuItem* pressed) { activations.push_back(pressed); });
    added->setPosition(position);
    menu->addChild(added, z);
    return added;
  }

  // The one owning pointer of the fixture. The raw pointers below refer to nodes in its tree and
  // are set afresh by each SetUp.
  RefPtr<Node> root;
  Node* normal = nullptr;
  Node* selectedImage = nullptr;
  MenuItem* item = nullptr;
  Menu* menu = nullptr;
  std::vector<MenuItem*> activations;
  // Optional extra step inside the first item's call-back, for tests that change the scene from
  // there.
  std::function<void()> onActivate;
};

TEST_F(MenuTest, ItemTakesItsNormalImagesSizeAndHoldsItsImagesAtItsLowerLeftCorner) {
  EXPECT_EQ(item->getContentSize(), (Size{50, 40}));
  EXPECT_EQ(item->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  // Both pictures are children of the item with their corner on its corner, so swapping them does
  // not shift the button.
  for (Node* picture : {normal, selectedImage}) {
    EXPECT_EQ(picture->getParent(), item);
    EXPECT_EQ(picture->getAnchorPoint(), (Vec2{0, 0}));
    EXPECT_EQ(picture->getPosition(), (Vec2{0, 0}));
  }
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selectedImage->isVisible());
  EXPECT_EQ(menu->getAnchorPoint(), (Vec2{0, 0}));
  EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
}

TEST_F(MenuTest, SelectedImageShowsWhilePressedAndTheCallBackRunsOnlyOnReleaseOverTheItem) {
  ASSERT_TRUE(menu->touchBegan({100, 100}));
  EXPECT_TRUE(showsSelected());
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(activations.empty()) << "pressing alone activates nothing";
  // (110, 110) is still inside the item, so a small slip of the finger keeps it selected.
  menu->touchMoved({110, 110});
  EXPECT_TRUE(showsSelected());
  menu->touchEnded({110, 110});
  EXPECT_FALSE(showsSelected());
  EXPECT_EQ(activations, (std::vector<MenuItem*>{item}));
}

/// One touch: where it starts, where it moves (in order), where it ends.
struct TouchCase {
  const char* label;
  std::function<void(MenuTest&)> setup;  // before the touch
  Vec2 start;
  std::vector<Vec2> moves;
  Vec2 end;
  bool claimed;
  // The state after the moves but before the end. It can differ from the outcome: a touch that
  // moved off and ends back on the item is unselected here and still activates, because the end
  // position decides.
  bool selectedBeforeEnd;
  int activations;
  std::function<void(MenuTest&)> beforeEnd = {};  // between the moves and the end
};

TEST_F(MenuTest, WhichTouchesAreClaimedAndActivate) {
  const auto nothing = [](MenuTest&) {};
  // The edges belong to the item: (75, 80) and (125, 120) are claimed, while x 74.9 is not.
  // Disabling the item during a touch unselects it at once; hiding or removing it, or disabling
  // the menu, leaves it selected until the end, which then activates nothing.
  const TouchCase cases[] = {
      {"tap on the centre", nothing, {100, 100}, {}, {100, 100}, true, true, 1},
      {"tap on the lower-left edge", nothing, {75, 80}, {}, {75, 80}, true, true, 1},
      {"tap on the upper-right edge", nothing, {125, 120}, {}, {125, 120}, true, true, 1},
      {"start just outside", nothing, {74.9f, 100}, {}, {100, 100}, false, false, 0},
      {"start above", nothing, {100, 120.5f}, {}, {100, 100}, false, false, 0},
      {"released off the item", nothing, {100, 100}, {{200, 100}}, {200, 100}, true, false, 0},
      {"moved off and back", nothing, {100, 100}, {{200, 100}, {101, 99}}, {101, 99}, true, true, 1},
      {"moved off and released back on it", nothing, {100, 100}, {{200, 100}}, {100, 100}, true, false, 1},
      {"disabled item",
       [](MenuTest& t) { t.item->setEnabled(false); },
       {100, 100},
       {},
       {100, 100},
       false,
       false,
       0},
      {"hidden item",
       [](MenuTest& t) { t.item->setVisible(false); },
       {100, 100},
       {},
       {100, 100},
       false,
       false,
       0},
      {"disabled menu",
       [](MenuTest& t) { t.menu->setEnabled(false); },
       {100, 100},
       {},
       {100, 100},
       false,
       false,
       0},
      {"hidden menu",
       [](MenuTest& t) { t.menu->setVisible(false); },
       {100, 100},
       {},
       {100, 100},
       false,
       false,
       0},
      {"hidden ancestor",
       [](MenuTest& t) { t.root->setVisible(false); },
       {100, 100},
       {},
       {100, 100},
       false,
       false,
       0},
      {"item disabled during the touch",
       nothing,
       {100, 100},
       {},
       {100, 100},
       true,
       false,
       0,
       [](MenuTest& t) { t.item->setEnabled(false); }},
      {"item hidden during the touch",
       nothing,
       {100, 100},
       {},
       {100, 100},
       true,
       true,
       0,
       [](MenuTest& t) { t.item->setVisible(false); }},
      {"menu disabled during the touch",
       nothing,
       {100, 100},
       {},
       {100, 100},
       true,
       true,
       0,
       [](MenuTest& t) { t.menu->setEnabled(false); }},
      {"item removed during the touch",
       nothing,
       {100, 100},
       {},
       {100, 100},
       true,
       true,
       0,
       [](MenuTest& t) { t.item->removeFromParent(); }},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs a fresh tree, as earlier ones disable, hide or remove parts of it. The first
    // round discards the tree that the framework's own SetUp built, and the framework's TearDown
    // clears the last.
    TearDown();
    SetUp();
    c.setup(*this);
    EXPECT_EQ(menu->touchBegan(c.start), c.claimed);
    // A touch the menu did not claim gets no further calls, so a case that starts outside and ends
    // on the item must activate nothing.
    if (c.claimed) {
      for (Vec2 move : c.moves) menu->touchMoved(move);
      if (c.beforeEnd) c.beforeEnd(*this);
      // The item is read even after a case has removed it from the menu; the pool is not drained
      // before the next TearDown.
      EXPECT_EQ(item->isSelected(), c.selectedBeforeEnd);
      menu->touchEnded(c.end);
    }
    EXPECT_FALSE(item->isSelected()) << "the end of a touch always unselects";
    EXPECT_EQ(static_cast<int>(activations.size()), c.activations);
  }
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivation) {
  ASSERT_TRUE(menu->touchBegan({100, 100}));
  menu->touchCancelled();
  EXPECT_FALSE(item->isSelected());
  EXPECT_FALSE(showsSelected());
  // An end that arrives after the cancel has no touch to finish and must not activate the item
  // under it.
  menu->touchEnded({100, 100});
  EXPECT_TRUE(activations.empty());
}

TEST_F(MenuTest, OnlyTheItemTheTouchStartedOnBelongsToIt) {
  MenuItem* other = addItem({300, 100});
  ASSERT_TRUE(menu->touchBegan({100, 100}));
  // (300, 100) is the centre of the other item. Sliding onto it neither selects it nor activates
  // it on release.
  menu->touchMoved({300, 100});
  EXPECT_FALSE(item->isSelected());
  EXPECT_FALSE(other->isSelected());
  menu->touchEnded({300, 100});
  EXPECT_TRUE(activations.empty());
}

TEST_F(MenuTest, TopmostOfOverlappingItemsTakesTheTouch) {
  // The point (100, 100) lies in all three items: this one covers x 85..135, the first 75..125 and
  // the one below 65..115. The highest z wins.
  MenuItem* above = addItem({110, 100}, 1);
  addItem({90, 100}, -1);  // below the first, where they overlap
  ASSERT_TRUE(menu->touchBegan({100, 100}));
  menu->touchEnded({100, 100});
  EXPECT_EQ(activations, (std::vector<MenuItem*>{above}));
}

TEST_F(MenuTest, HitTestFollowsTheItemsAndTheMenusTransforms) {
  menu->setPosition(1000, 0);  // the item now covers x 1075..1125
  item->setScale(2.0f);        // ... and twice that around its centre: 1050..1150, 60..140
  // The item's old place on screen must no longer respond once the menu has moved.
  EXPECT_FALSE(menu->touchBegan({100, 100}));
  ASSERT_TRUE(menu->touchBegan({1145, 135}));
  menu->touchEnded({1145, 135});
  EXPECT_EQ(activations.size(), 1u);
  item->setRotation(90.0f);  // 80 wide, 100 high around (1100, 100)
  // The turned item covers x 1060..1140 and y 50..150, so x 1145 now misses although it hit
  // before, and y 145 hits although it would have missed.
  EXPECT_FALSE(menu->touchBegan({1145, 100}));
  EXPECT_TRUE(menu->touchBegan({1100, 145}));
}

TEST_F(MenuTest, SameNodeAsNormalAndSelectedImageIsAddedOnceAndStaysShown) {
  Node* both = image({30, 30});
  MenuItem* plain = MenuItem::create(both, both, {});
  EXPECT_EQ(plain->getChildrenCount(), 1u);
  // The second role is dropped when both images are one node. Otherwise the node would be hidden
  // as the selected image, or hidden as the normal one when selected.
  EXPECT_EQ(plain->getSelectedImage(), nullptr);
  plain->selected();
  EXPECT_TRUE(both->isVisible());
  plain->activate();  // no call-back: nothing happens
}

TEST_F(MenuTest, CallBackMayRemoveTheMenuAndItsItem) {
  // The hook runs inside touchEnded, so the menu and the item have to survive their own removal
  // until that call has returned.
  onActivate = [this] { menu->removeFromParent(); };
  ASSERT_TRUE(menu->touchBegan({100, 100}));
  menu->touchEnded({100, 100});
  AutoreleasePool::instance().drain();
  // Only the number of entries is checked, because the drain may have destroyed the item the entry
  // points to.
  EXPECT_EQ(activations.size(), 1u);
  EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(MenuTest, DisablingASelectedItemUnselectsIt) {
  item->selected();
  item->setEnabled(false);
  EXPECT_FALSE(item->isSelected());
  EXPECT_FALSE(showsSelected());
  // A direct call to activate obeys the disabled state too, not just a touch.
  item->activate();
  EXPECT_TRUE(activations.empty());
}

}  // namespace
}  // namespace engine
