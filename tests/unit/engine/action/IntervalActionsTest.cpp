/*
 * Runs interval actions on a node through the fixture's action manager and checks the node's state
 * at chosen times. Table-driven cases cover the tweens and the eases: a case prepares a node,
 * makes an action and names the values expected at the middle and the end. The TweenTiming tests
 * cover what a table cannot show, such as when start values are read, how relative actions combine
 * and how jumps are shaped. In all of them an action changes nothing until the manager is updated,
 * so the calls to update and frames set the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionEase.h"
#include "engine/action/IntervalActions.h"
#include "tests/unit/engine/action/ActionFixture.h"

namespace engine::testing {
namespace {

using Values = std::vector<float>;

// The readers turn a node's state into plain floats, so one test body can compare one, two or
// three values alike.
Values positionOf(const Node* n) {
  return {n->getPositionX(), n->getPositionY()};
}
Values scaleOf(const Node* n) {
  return {n->getScaleX(), n->getScaleY()};
}
Values rotationOf(const Node* n) {
  return {n->getRotation()};
}
Values opacityOf(const Node* n) {
  return {static_cast<float>(n->getOpacity())};
}
Values colorOf(const Node* n) {
  const Color3B c = n->getColor();
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// One tween with its expected path. atHalf is compared within 1e-4, atEnd exactly, so a tween must
// land on its target without leftover rounding error.
struct TweenCase {
  std::string name;
  std::function<void(Node*)> prepare;  // the node's state before the action starts
  // A factory rather than a ready action, because the case is used by two tests and each needs an
  // action that has not run yet.
  std::function<Action*()> make;       // a 1 s action
  Values (*read)(const Node*);
  Values atHalf;
  Values atEnd;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const TweenCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the fixture's node and manager helpers with the table. WithParamInterface is used because
// the fixture already brings the test base class.
class TweenTest : public ActionFixture, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenTest, PassesItsMiddleAndEndsExactlyOnItsTarget) {
  const TweenCase& c = GetParam();
  Node* node = makeNode();
  c.prepare(node);
  Action* action = run(node, c.make());
  EXPECT_FLOAT_EQ(action->getDuration(), 1.0f);

  // Two steps of half a second: the first shows the interpolation, the second reaches the full
  // duration.
  manager().update(0.5f);
  const Values half = c.read(node);
  // The sizes must agree before the loop, which indexes both vectors by the same i.
  ASSERT_EQ(half.size(), c.atHalf.size());
  for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.atHalf[i], 1e-4f) << "value " << i;
  EXPECT_FALSE(action->isDone());

  manager().update(0.5f);
  EXPECT_EQ(c.read(node), c.atEnd);
  EXPECT_TRUE(action->isDone());
  // A finished action also has to leave the node, not just report that it is done.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The steps between the first and the last take the action manager's inline
// way; in eighths (exact in binary) they reach the same middle and end.
TEST_P(TweenTest, PassesTheSameMiddleAndEndInEighths) {
  const TweenCase& c = GetParam();
  Node* node = makeNode();
  c.prepare(node);
  Action* action = run(node, c.make());

  // 4 x 0.125 s is exactly 0.5 s in binary, so the middle is hit without drift and atHalf serves
  // for both tests.
  frames(4, 0.125f);
  const Values half = c.read(node);
  ASSERT_EQ(half.size(), c.atHalf.size());
  for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.atHalf[i], 1e-4f) << "value " << i;
  // Seven eighths have passed here: the action may not finish early, and the eighth step must end
  // it.
  frames(3, 0.125f);
  EXPECT_FALSE(action->isDone());

  frames(1, 0.125f);
  EXPECT_EQ(c.read(node), c.atEnd);
  EXPECT_TRUE(action->isDone());
}

// Middles are start + (end - start) / 2. RotateTo goes the whole numeric way instead of the
// shortest turn: from 3600 to -90 the middle is 1755. Opacity and colour are whole numbers with
// halves rounded up, so a fade between 255 and 0 passes 127.5 as 128.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenTest,
    ::testing::Values(
        TweenCase{"MoveTo",
                  [](Node* n) { n->setPosition(20, 10); },
                  [] {
                    // From (20, 10) to (100, -50): the middle is (20 + 40, 10 - 30) = (60, -20).
                    return MoveTo::create(1.0f, {100, -50});
                  },
                  positionOf,
                  {60, -20},
                  {100, -50}},
        TweenCase{"MoveBy",
                  [](Node* n) { n->setPosition(20, 10); },
                  [] {
                    // The same numbers as a delta: half of it gives (20 + 50, 10 - 25) = (70,
                    // -15), all of it (120, -40).
                    return MoveBy::create(1.0f, {100, -50});
                  },
                  positionOf,
                  {70, -15},
                  {120, -40}},
        TweenCase{"ScaleToUniform",
                  [](Node*) {},
                  [] { return ScaleTo::create(1.0f, 3.0f); },
                  scaleOf,
                  {2, 2},
                  {3, 3}},
        TweenCase{"ScaleToFlatLine",
                  [](Node*) {},
                  [] { return ScaleTo::create(1.0f, 1.0f, 0.0f); },
                  scaleOf,
                  {1, 0.5f},
                  {1, 0}},
        TweenCase{"ScaleBy",
                  [](Node* n) { n->setScale(0.5f); },
                  [] { return ScaleBy::create(1.0f, 2.0f, 4.0f); },
                  scaleOf,
                  {0.75f, 1.25f},
                  {1, 2}},
        TweenCase{"RotateToTwoTurnsAway",
                  [](Node*) {},
                  [] { return RotateTo::create(1.0f, 720.0f); },
                  rotationOf,
                  {360},
                  {720}},
        TweenCase{"RotateToBackFromTenTurns",
                  [](Node* n) { n->setRotation(3600.0f); },
                  [] { return RotateTo::create(1.0f, -90.0f); },
                  rotationOf,
                  {1755},
                  {-90}},
        TweenCase{"RotateBy",
                  [](Node* n) { n->setRotation(30.0f); },
                  [] { return RotateBy::create(1.0f, -360.0f); },
                  rotationOf,
                  {-150},
                  {-330}},
        TweenCase{"FadeTo", [](Node*) {}, [] { return FadeTo::create(1.0f, 0); }, opacityOf, {128}, {0}},
        TweenCase{"FadeIn",
                  [](Node* n) { n->setOpacity(0); },
                  [] { return FadeIn::create(1.0f); },
                  opacityOf,
                  {128},
                  {255}},
        TweenCase{"FadeOut",
                  [](Node* n) { n->setOpacity(200); },
                  [] { return FadeOut::create(1.0f); },
                  opacityOf,
                  {100},
                  {0}},
        TweenCase{"TintTo",
                  [](Node* n) {
                    n->setColor({0, 200, 100});
                  },
                  [] {
                    return TintTo::create(1.0f, Color3B{255, 0, 100});
                  },
                  colorOf,
                  {128, 100, 100},
                  {255, 0, 100}},
        TweenCase{"TintToChannels",
                  [](Node* n) {
                    // The middles are 36.5, 42.5 and 49, expected as 37, 43 and 49.
                    n->setColor({10, 20, 30});
                  },
                  [] { return TintTo::create(1.0f, 63, 65, 68); },
                  colorOf,
                  {37, 43, 49},
                  {63, 65, 68}},
        TweenCase{"JumpBy",
                  [](Node* n) { n->setPosition(0, 94); },
                  [] {
                    // A single jump is at its top halfway, so y is 94 + 50 = 144.
                    return JumpBy::create(1.0f, {100, 0}, 50.0f, 1);
                  },
                  positionOf,
                  {50, 144},
                  {100, 94}},
        TweenCase{"JumpTo",
                  [](Node* n) { n->setPosition(0, 0); },
                  [] {
                    // With two jumps the halfway point lies between them, where the height is 0,
                    // so just half of the delta shows: (5, 10).
                    return JumpTo::create(1.0f, {10, 20}, 30.0f, 2);
                  },
                  positionOf,
                  {5, 10},
                  {10, 20}},
        TweenCase{"DelayTime",
                  [](Node* n) { n->setPosition(3, 4); },
                  [] { return DelayTime::create(1.0f); },
                  positionOf,
                  {3, 4},
                  {3, 4}}),
    [](const ::testing::TestParamInfo<TweenCase>& caseInfo) { return caseInfo.param.name; });

using TweenTiming = ActionFixture;

// Running an action moves nothing by itself. The first update already counts in full: 0.25 of 60
// is 15, where a first step used only for starting would leave 0.
TEST_F(TweenTiming, TheFirstStepAdvancesByThatFramesDt) {
  Node* node = makeNode();
  run(node, MoveTo::create(1.0f, {60, 0}));
  EXPECT_EQ(node->getPositionX(), 0.0f);
  manager().update(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
}

// The way is measured from 40, so its middle is 70. A start read when the action was run would
// give 50.
TEST_F(TweenTiming, StartValuesAreReadAtTheFirstStep) {
  Node* node = makeNode();
  run(node, MoveTo::create(1.0f, {100, 0}));
  node->setPosition(40, 0);  // placed after running, before the next frame
  manager().update(0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 70.0f);
}

// A zero duration must not lead to a division by zero: the first step goes straight to the target
// and ends the action.
TEST_F(TweenTiming, ADurationOfZeroCompletesOnTheFirstStep) {
  Node* node = makeNode();
  Action* action = run(node, MoveTo::create(0.0f, {5, 5}));
  manager().update(kFrame);
  EXPECT_EQ(node->getPosition(), Vec2(5, 5));
  EXPECT_TRUE(action->isDone());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each step adds its share to the position it finds. The second half adds 50 to 1000 and leaves
// the y of 7 alone; writing start + delta would throw the new position away.
TEST_F(TweenTiming, MoveByCombinesWithAPositionSetMeanwhile) {
  Node* node = makeNode();
  run(node, MoveBy::create(1.0f, {100, 0}));
  manager().update(0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
  node->setPosition(1000, 7);
  manager().update(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(1050, 7));
}

// x gets 100 from each of two moves, y gets 40 from a move that ends halfway through. The
// tolerance allows for the rounding of many small float additions.
TEST_F(TweenTiming, TwoMovesByCombine) {
  Node* node = makeNode();
  run(node, MoveBy::create(1.0f, {100, 0}));
  run(node, MoveBy::create(0.5f, {0, 40}));
  run(node, MoveBy::create(1.0f, {100, 0}));
  frames(60);
  EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-3f);
  EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3f);
}

// 45 degrees from the first half, 1000 set from outside and 45 from the second half make 1090.
TEST_F(TweenTiming, RotateByCombinesWithARotationSetMeanwhile) {
  Node* node = makeNode();
  run(node, RotateBy::create(1.0f, 90.0f));
  manager().update(0.5f);
  node->setRotation(node->getRotation() + 1000.0f);
  manager().update(0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), 1090.0f);
}

TEST_F(TweenTiming, AJumpRisesToItsHeightAndLandsAtItsDelta) {
  struct JumpCase {
    Vec2 delta;
    float height;
    int jumps;
  };
  // A level double jump, a double jump on the spot and a single jump that also moves back and up.
  for (const JumpCase& c : {JumpCase{{120, 0}, 45, 2}, JumpCase{{0, 0}, 45, 2}, JumpCase{{-30, 60}, 10, 1}}) {
    Node* node = makeNode();
    node->setPosition(7, 94);
    run(node, JumpBy::create(1.0f, c.delta, c.height, c.jumps));
    // Height is measured from the straight line between start and landing, so a delta with a y
    // part does not count as jump height.
    float highestAboveLine = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
      manager().update(kFrame);
      // The line's height after this many of the 60 frames. For the third case it is 94 + 60 x 30
      // / 60 = 124 at frame 30, where the single jump has its top.
      const float line = 94.0f + c.delta.y * static_cast<float>(frame) / 60.0f;
      highestAboveLine = std::max(highestAboveLine, node->getPositionY() - line);
    }
    // The tops fall on whole frames, 15 and 45 for two jumps and 30 for one, so sampling once per
    // frame does not miss them.
    EXPECT_NEAR(highestAboveLine, c.height, 0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(7, 94) + c.delta);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

// An ease action and the bare curve it should follow. The curve supplies the expected values, so
// its own correctness has to be tested separately.
struct EaseCase {
  std::string name;
  ActionInterval* (*wrap)(ActionInterval*);
  float (*curve)(float);
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const EaseCase& c, std::ostream* os) {
  *os << c.name;
}

class EaseActionTest : public ActionFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseActionTest, DrivesTheWrappedActionAlongItsCurve) {
  const EaseCase& c = GetParam();
  Node* node = makeNode();
  // The ease takes over the wrapped action's duration. At 2 s, a step of 0.5 s advances t by 0.25.
  Action* action = run(node, c.wrap(MoveTo::create(2.0f, {100, 0})));
  EXPECT_FLOAT_EQ(action->getDuration(), 2.0f);
  for (const float t : {0.25f, 0.5f, 0.75f}) {
    manager().update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.0f * c.curve(t), 1e-3f) << "at " << t;
  }
  manager().update(0.5f);
  // The end is exact, although the points on the way have a tolerance.
  EXPECT_EQ(node->getPositionX(), 100.0f);
  EXPECT_TRUE(action->isDone());
}

// Gives the create functions of the different ease classes one common signature, so that a plain
// function pointer in the table can hold them.
template <class Ease>
ActionInterval* wrapIn(ActionInterval* action) {
  return Ease::create(action);
}

INSTANTIATE_TEST_SUITE_P(
    Eases, EaseActionTest,
    ::testing::Values(EaseCase{"ExponentialIn", wrapIn<EaseExponentialIn>, ease::exponentialIn},
                      EaseCase{"ExponentialOut", wrapIn<EaseExponentialOut>, ease::exponentialOut},
                      EaseCase{"ExponentialInOut", wrapIn<EaseExponentialInOut>, ease::exponentialInOut},
                      EaseCase{"BackIn", wrapIn<EaseBackIn>, ease::backIn},
                      EaseCase{"BackOut", wrapIn<EaseBackOut>, ease::backOut},
                      EaseCase{"BackInOut", wrapIn<EaseBackInOut>, ease::backInOut},
                      EaseCase{"BounceIn", wrapIn<EaseBounceIn>, ease::bounceIn},
                      EaseCase{"BounceOut", wrapIn<EaseBounceOut>, ease::bounceOut},
                      EaseCase{"BounceInOut", wrapIn<EaseBounceInOut>, ease::bounceInOut}),
    [](const ::testing::TestParamInfo<EaseCase>& caseInfo) { return caseInfo.param.name; });

// Both eases leave the range 0 to 1 on the way, while opacity and colour channels are limited to 0
// to 255. The values must be clamped, since a plain conversion to a byte could wrap around.
TEST_F(TweenTiming, AnOvershootingEaseKeepsOpacityAndColourWithinTheirRange) {
  Node* node = makeNode();
  node->setOpacity(0);
  node->setColor({0, 255, 0});
  run(node, EaseBackIn::create(FadeTo::create(1.0f, 255)));         // dips below 0 first
  run(node, EaseBackOut::create(TintTo::create(1.0f, 255, 0, 0)));  // rises past the end
  // backIn(0.25) is about -0.064, which makes the opacity about -16 before clamping.
  manager().update(0.25f);
  EXPECT_EQ(node->getOpacity(), 0);
  // backOut(0.5) is about 1.088: red would be about 277 and green about -22, so the clamped colour
  // already equals the target.
  manager().update(0.25f);
  EXPECT_EQ(node->getColor(), (Color3B{255, 0, 0}));
  manager().update(0.5f);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(node->getColor(), (Color3B{255, 0, 0}));
}

}  // namespace
}  // namespace engine::testing
