/*
 * Checks ScrollView from touch input to drawn pixels. One fixture runs a scene under the Director,
 * sends touches and wheel turns through its EventDispatcher or straight to the view's handlers,
 * and steps frames so that a spring-back can play out. The results are read from the vertical
 * content offset, which is most negative with the content at its top and grows as the finger moves
 * up. A recording subclass logs the order of the touch steps, and a render fixture reads pixels
 * back to check clipping and hiding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kThreshold = ScrollView::kDragThreshold;

/// A running scene with a 400 x 300 view at (100, 200) (x 100..500, y 200..500
/// on screen) over 1000 points of content, scrolled to its top (offset -700).
class ScrollViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    Director::getInstance().reset();
    scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    view = ScrollView::create({400, 300});
    view->setPosition(100, 200);
    view->setContentSize({400, 1000});
    // The view's height less the content's, 300 - 1000 = -700, lines up the two top edges.
    view->setContentOffset({0, -700});
    scene->addChild(view);
  }
  void TearDown() override { Director::getInstance().reset(); }

  void runFor(float seconds) {
    // Runs whole frames, so a part of a frame is rounded up to one more. The 1e-4 margin absorbs
    // the rounding error of the summed floats, which could otherwise add a frame: one second gives
    // 60 steps.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Director::getInstance().mainLoopStep(kFrame);
  }
  [[nodiscard]] float offset() const { return view->getContentOffset().y; }
  /// A touch through the dispatcher: down at `from`, then each move.
  static void drag(Vec2 from, const std::vector<Vec2>& moves) {
    // The touch is left down on return, so a test can look at the view in mid-drag. It ends with
    // release() or a cancel; an empty move list gives just the touch down.
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.dispatchTouchBegan(from);
    for (Vec2 move : moves) events.dispatchTouchMoved(move);
  }
  static void release(Vec2 at) { Director::getInstance().getEventDispatcher().dispatchTouchEnded(at); }

  Scene* scene = nullptr;
  ScrollView* view = nullptr;
};

// The lower end is view height minus content height and the upper end is 0 for content taller than
// the view. With 200 points of content in a 300 point view both ends become 300 - 200 = 100, which
// leaves no range to scroll.
TEST_F(ScrollViewTest, OffsetRangeRunsFromTheContentsTopToItsBottom) {
  EXPECT_FLOAT_EQ(view->getMinContentOffset(), -700.0f);
  EXPECT_FLOAT_EQ(view->getMaxContentOffset(), 0.0f);
  EXPECT_EQ(view->getContainer()->getContentSize(), (Size{400, 1000}));
  view->setContentSize({400, 200});  // shorter than the view: its top stays at the view's top
  EXPECT_FLOAT_EQ(view->getMinContentOffset(), 100.0f);
  EXPECT_FLOAT_EQ(view->getMaxContentOffset(), 100.0f);
}

TEST_F(ScrollViewTest, DragPastTheThresholdMarksTheTouchMovedAndMovesTheContentWithoutAJump) {
  drag({300, 300}, {{300, 300 + kThreshold - 1}});
  EXPECT_FALSE(view->isTouchMoved());
  EXPECT_FLOAT_EQ(offset(), -700.0f) << "inside the threshold the content stays";
  // Ends the first touch without a drag, so the next one starts from a fresh touch point with the
  // content still at -700.
  Director::getInstance().getEventDispatcher().dispatchTouchCancelled({300, 311});
  drag({300, 300}, {{300, 340}});
  EXPECT_TRUE(view->isTouchMoved());
  // The finger went 40 points, but the travel used up by the threshold is left out. That is what
  // keeps the content from jumping at the moment the drag begins.
  EXPECT_FLOAT_EQ(offset(), -700.0f + 40.0f - kThreshold);
  // The 10 points sideways must have no effect on the vertical offset; only the 100 points up from
  // the start count.
  Director::getInstance().getEventDispatcher().dispatchTouchMoved({310, 400});
  EXPECT_FLOAT_EQ(offset(), -700.0f + 100.0f - kThreshold) << "then it follows the finger";
  Director::getInstance().getEventDispatcher().dispatchTouchMoved({300, 350});
  EXPECT_FLOAT_EQ(offset(), -700.0f + 50.0f - kThreshold);
  release({300, 350});
  EXPECT_TRUE(view->isTouchMoved()) << "the mark stays for the touch's end handlers";
  EXPECT_FALSE(view->isDragging());
}

// Both moves stay within 5 points of the start on either axis, below the threshold, so the touch
// can still count as a tap when it ends.
TEST_F(ScrollViewTest, ShortTapIsNotAMoveAndLeavesTheContent) {
  drag({300, 300}, {{303, 305}, {298, 296}});
  release({298, 296});
  EXPECT_FALSE(view->isTouchMoved());
  EXPECT_FLOAT_EQ(offset(), -700.0f);
}

TEST_F(ScrollViewTest, NextTouchClearsTheMovedMark) {
  drag({300, 300}, {{300, 400}});
  release({300, 400});
  ASSERT_TRUE(view->isTouchMoved());
  // Touch down alone is enough to clear the mark; no move has to follow.
  drag({300, 300}, {});
  EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesThatStartInsideTheViewRectangle) {
  struct Case {
    Vec2 start;
    bool claimed;
  };
  // The edges belong to the view: both corner points are claimed, while one point beyond any side
  // is not.
  const Case cases[] = {{{100, 200}, true},  {{500, 500}, true},  {{300, 350}, true}, {{99, 300}, false},
                        {{501, 300}, false}, {{300, 199}, false}, {{300, 501}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
    EXPECT_EQ(view->onTouchBegan(c.start), c.claimed);
    // Drops the touch before the next case, so that no case depends on a touch claimed earlier.
    view->onTouchCancelled(c.start);
  }
  view->setVisible(false);
  drag({300, 300}, {{300, 400}});
  EXPECT_FALSE(view->isDragging()) << "a hidden view takes no touches";
  EXPECT_FLOAT_EQ(offset(), -700.0f);
}

TEST_F(ScrollViewTest, ContentDraggedPastAnEndSpringsBackWhenReleased) {
  struct Case {
    const char* label;
    float startOffset;
    float dragBy;  // finger travel, points up
    float end;     // offset once the spring-back is over
  };
  // The first three cases leave the range and come back to the end they crossed. The last stays
  // inside it, so it must keep the dragged offset with no animation.
  const Case cases[] = {
      {"past the top (content pulled down)", -700.0f, -100.0f, -700.0f},
      {"past the bottom (content pushed up)", 0.0f, 150.0f, 0.0f},
      {"from inside to past the bottom", -300.0f, 400.0f, 0.0f},
      {"inside the range it stays", -300.0f, 100.0f, -300.0f + 100.0f - kThreshold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    view->setContentOffset({0, c.startOffset});
    drag({300, 300}, {{300, 300 + c.dragBy}});
    // The threshold is taken off in the direction of travel. In the first case this gives -700 -
    // 100 + kThreshold, which is 100 - kThreshold points past the top.
    const float dragged = c.startOffset + c.dragBy - (c.dragBy > 0 ? kThreshold : -kThreshold);
    EXPECT_FLOAT_EQ(offset(), dragged) << "a bouncing view lets the drag pass the end";
    release({300, 300 + c.dragBy});
    runFor(ScrollView::kBounceDuration * 0.5f);
    // The exact comparison works because the last case adds up its end in the same order as this
    // value, so the two are equal and the bounce checks are skipped.
    if (dragged != c.end) {
      EXPECT_TRUE(view->isBouncing());
      // At half the time more than half of the way must be done, which a linear motion would not
      // reach; the next check makes sure that it has not arrived yet.
      EXPECT_GT(std::abs(offset() - dragged), 0.5f * std::abs(c.end - dragged)) << "eased: fast at first";
      EXPECT_GT(std::abs(offset() - c.end), 0.0f);
    }
    // Brings the total to one and a half durations, enough for the spring-back to be over.
    runFor(ScrollView::kBounceDuration);
    EXPECT_FALSE(view->isBouncing());
    EXPECT_FLOAT_EQ(offset(), c.end);
  }
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEnds) {
  view->setBounceable(false);
  drag({300, 300}, {{300, 100}});
  EXPECT_FLOAT_EQ(offset(), -700.0f);
  // The same touch goes on, now 1700 points above its start. That is more than the whole 700 point
  // range, so the offset must be held at the other end.
  Director::getInstance().getEventDispatcher().dispatchTouchMoved({300, 2000});
  EXPECT_FLOAT_EQ(offset(), 0.0f);
}

TEST_F(ScrollViewTest, SettingTheOffsetStopsASpringBack) {
  drag({300, 300}, {{300, 100}});
  release({300, 100});
  runFor(kFrame);
  ASSERT_TRUE(view->isBouncing());
  view->setContentOffset({0, -350});
  EXPECT_FALSE(view->isBouncing());
  // Long enough for a spring-back still running to pull the offset away from -350.
  runFor(1.0f);
  EXPECT_FLOAT_EQ(offset(), -350.0f);
}

/// Extends every touch step the way the level grid does: its own work around
/// the view's, reading the moved mark after the view's move step.
TEST_F(ScrollViewTest, TheWheelOverTheViewMovesTheContentWithinTheEnds) {
  EventDispatcher& events = Director::getInstance().getEventDispatcher();
  struct Case {
    const char* name;
    Vec2 pointer;
    float notches;
    float offset;  // after the turn
  };
  // The rows build on each other: each starts from the offset the previous one left. A negative
  // turn raises the offset, so -1 and then -0.5 notches add up to 1.5 steps, and the large turns
  // are held at 0 and -700.
  const Case cases[] = {
      {"toward the player: what lies below", {300, 350}, -1.0f, -700.0f + ScrollView::kWheelStep},
      {"half a notch of a smooth wheel", {300, 350}, -0.5f, -700.0f + 1.5f * ScrollView::kWheelStep},
      {"far past the bottom end: stops there", {300, 350}, -50.0f, 0.0f},
      {"away from the player: back up", {300, 350}, 1.0f, -ScrollView::kWheelStep},
      {"outside the view: nothing", {600, 350}, 1.0f, -ScrollView::kWheelStep},
      {"far past the top end: stops there", {300, 350}, 50.0f, -700.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.dispatchScroll(c.pointer, c.notches);
    EXPECT_FLOAT_EQ(offset(), c.offset);
  }
  drag({300, 350}, {});
  // The content is at its top here, so this turn would raise the offset if the touch did not block
  // it.
  events.dispatchScroll({300, 350}, -1.0f);
  EXPECT_FLOAT_EQ(offset(), -700.0f) << "a touch in progress keeps the content";
  release({300, 350});
  view->setVisible(false);
  events.dispatchScroll({300, 350}, -1.0f);
  EXPECT_FLOAT_EQ(offset(), -700.0f) << "a hidden view takes no wheel";
}

// Logs one entry per touch step. Began and moved call the base first, because the entry depends on
// its result; ended and cancelled log first and then let the base finish.
class RecordingScrollView : public ScrollView {
public:
  static RecordingScrollView* create() { return createAutoreleased<RecordingScrollView>(); }

  bool onTouchBegan(Vec2 location) override {
    const bool claimed = ScrollView::onTouchBegan(location);
    log.push_back(claimed ? "began" : "rejected");
    return claimed;
  }
  void onTouchMoved(Vec2 location) override {
    ScrollView::onTouchMoved(location);
    log.push_back(isTouchMoved() ? "moved:drag" : "moved:still");
  }
  void onTouchEnded(Vec2 location) override {
    log.push_back(isTouchMoved() ? "ended:drag" : "ended:tap");
    ScrollView::onTouchEnded(location);
  }
  void onTouchCancelled(Vec2 location) override {
    log.push_back("cancelled");
    ScrollView::onTouchCancelled(location);
  }

  // createAutoreleased is called without arguments, so the constructor takes none and fixes the
  // view at 200 x 200 points.
  RecordingScrollView() : ScrollView({200, 200}, nullptr) {}

  std::vector<std::string> log;
};

// The first touch moves 5 points, still inside the threshold, and then 50, which makes it a drag.
// The second has no move and ends as a tap. The third is refused at touch down, so nothing follows
// its "rejected" entry.
TEST_F(ScrollViewTest, SubclassExtendsEachTouchStepWithTheViewsOwnHandlingInside) {
  RecordingScrollView* grid = RecordingScrollView::create();
  grid->setContentSize({200, 800});
  grid->setPosition(600, 0);  // x 600..800, y 0..200
  grid->setContentOffset({0, -600});
  scene->addChild(grid, 1);
  drag({700, 100}, {{700, 105}, {700, 150}});
  release({700, 150});
  drag({700, 100}, {});
  release({700, 100});
  drag({100, 100}, {});  // outside its rectangle
  EXPECT_EQ(grid->log, (std::vector<std::string>{"began", "moved:still", "moved:drag", "ended:drag", "began",
                                                 "ended:tap", "rejected"}));
  EXPECT_FLOAT_EQ(grid->getContentOffset().y, -600.0f + 50.0f - kThreshold);
}

/// Clipping, checked in pixels: 960 x 640 pixels, one pixel a point.
class ScrollViewClipTest : public test::RenderFixture {};

TEST_F(ScrollViewClipTest, ContentIsClippedToTheViewRectangle) {
  ScrollView* view = ScrollView::create({200, 100});
  view->setPosition(300, 200);  // x 300..500, y 200..300
  DrawNode* fill = DrawNode::create();
  // Reaches far beyond the view on all sides, so only clipping can keep the red off the points
  // probed outside.
  fill->drawSolidRect({-1000, -1000}, {2000, 2000}, Color4F(1, 0, 0, 1));
  view->getContainer()->addChild(fill);
  DrawNode* outside = DrawNode::create();  // a sibling after the view is not clipped
  outside->drawSolidRect({0, 0}, {50, 50}, Color4F(0, 1, 0, 1));
  root->addChild(view);
  root->addChild(outside);
  drawFrame();
  const Color3B red{255, 0, 0};
  EXPECT_TRUE(test::colorNear(pixelAt({301, 201}), red));
  EXPECT_TRUE(test::colorNear(pixelAt({499, 299}), red));
  EXPECT_TRUE(test::colorNear(pixelAt({400, 250}), red));
  // One point beyond each edge and one far away. Together with the probes one point inside two
  // corners they pin the clip rectangle to the point.
  for (Vec2 p : {Vec2{299, 250}, Vec2{501, 250}, Vec2{400, 199}, Vec2{400, 301}, Vec2{900, 600}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_TRUE(test::colorNear(pixelAt(p), kClear));
  }
  // This square lies outside the view's rectangle, so it shows only if the clip ended with the
  // view.
  EXPECT_TRUE(test::colorNear(pixelAt({25, 25}), Color3B{0, 255, 0}));
}

TEST_F(ScrollViewClipTest, HiddenViewDrawsNothing) {
  ScrollView* view = ScrollView::create({200, 100});
  DrawNode* fill = DrawNode::create();
  fill->drawSolidRect({0, 0}, {200, 100}, Color4F(1, 0, 0, 1));
  view->getContainer()->addChild(fill);
  view->setVisible(false);
  root->addChild(view);
  drawFrame();
  // The middle of the fill, which would be red if the view were drawn.
  EXPECT_TRUE(test::colorNear(pixelAt({100, 50}), kClear));
}

}  // namespace
}  // namespace engine
