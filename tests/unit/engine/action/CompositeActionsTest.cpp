/*
 * Checks the actions built from other actions: sequences, repeats, spawns and endless repeats. The
 * common thread is time: when a part ends inside a frame, the rest of that frame must pass to the
 * part after it, so results do not depend on how time is cut into frames. Tests run an action on a
 * node, step the manager with chosen times, and compare positions, rotations or callback counts
 * with plain arithmetic. The last test covers a node that removes itself from its parent while its
 * sequence runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/ActionEase.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "tests/unit/engine/action/ActionFixture.h"

namespace engine::testing {
namespace {

using CompositeTest = ActionFixture;

// One way of cutting the same half second into frames; the outcome must be the same for each.
struct SplitCase {
  std::string name;
  std::vector<float> dts;  // frames adding up to 0.5 s
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SequenceLeftoverTest : public ActionFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SequenceLeftoverTest, EndsExactlyAtTheSumWhenTheTimeIsUp) {
  Node* node = makeNode();
  Action* sequence =
      run(node, Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 10})}));
  EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
  const std::vector<float>& dts = GetParam().dts;
  // Steps all frames but the last, so the sequence can be seen unfinished just before its end.
  // With a single frame the loop does nothing.
  for (std::size_t i = 0; i + 1 < dts.size(); ++i) manager().update(dts[i]);
  EXPECT_FALSE(sequence->isDone());
  manager().update(dts.back());
  // Compared exactly, although sums of 0.1f or 1/60 may miss 0.5 by a rounding error: the end must
  // be reached and the final position must not be off by a fraction.
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_TRUE(sequence->isDone());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Splits, SequenceLeftoverTest,
                         ::testing::Values(SplitCase{"AcrossTheJoin", {0.3f, 0.2f}},
                                           SplitCase{"OneFrame", {0.5f}},
                                           SplitCase{"Tenths", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
                                           SplitCase{"ShortLastFrame", {0.49f, 0.01f}},
                                           SplitCase{"ThirtyFrames", std::vector<float>(30, 1.0f / 60.0f)}),
                         [](const ::testing::TestParamInfo<SplitCase>& caseInfo) {
                           return caseInfo.param.name;
                         });

TEST_F(CompositeTest, TheStepAfterTheJoinGetsTheLeftoverTime) {
  Node* node = makeNode();
  run(node, Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 10})}));
  manager().update(0.3f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
  // The first move uses 0.25 s of the 0.3 s. The other 0.05 s is a fifth of the second move, so y
  // is 2.
  EXPECT_NEAR(node->getPositionY(), 2.0f, 1e-5f);
}

TEST_F(CompositeTest, ADelayEndsInTheFrameArithmeticSays) {
  for (const float delay : {0.1f, 0.5f, 1.0f, 2.5f}) {
    Node* node = makeNode();
    int firedAtFrame = 0;
    int frame = 0;
    // `frame` is captured by reference, so the callback records the loop's value at the moment it
    // fires.
    run(node, Sequence::create({DelayTime::create(delay), CallFunc::create([&] { firedAtFrame = frame; })}));
    for (frame = 1; frame <= 200; ++frame) manager().update(kFrame);
    // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s gives 6, 2.5 s gives 150.
    // Rounding errors summed over the frames must not shift the callback by one.
    EXPECT_EQ(firedAtFrame, static_cast<int>(delay * 60.0f + 0.5f)) << "delay " << delay;
  }
}

TEST_F(CompositeTest, InstantStepsRunInTheUpdateThatEndsTheStepBeforeThem) {
  Node* node = makeNode();
  std::vector<std::string> log;
  run(node, Sequence::create(
                {MoveBy::create(0.5f, {10, 0}),
                 CallFunc::create([&] { log.push_back("first at " + std::to_string(node->getPositionX())); }),
                 CallFunc::create([&] { log.push_back("second"); }), Hide::create(), Place::create({-5, -5}),
                 DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("after the delay"); })}));
  manager().update(0.25f);
  EXPECT_TRUE(log.empty());
  // Ends the move and then runs the instant steps in order, up to the delay, all in this one
  // update.
  manager().update(0.25f);
  // The first callback still sees x = 10, because the Place that moves the node to -5 comes later
  // in the sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"first at " + std::to_string(10.0f), "second"}));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(-5, -5));
  manager().update(0.1f);
  EXPECT_EQ(log.back(), "after the delay");
}

TEST_F(CompositeTest, ASequenceOfOneActionRunsIt) {
  Node* node = makeNode();
  node->setVisible(false);
  Action* sequence = run(node, Sequence::create({Show::create()}));
  manager().update(kFrame);
  EXPECT_TRUE(node->isVisible());
  EXPECT_TRUE(sequence->isDone());
}

TEST_F(CompositeTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  struct RepeatCase {
    unsigned times;
    float dt;
  };
  // The cases cover three loops inside one update, loops spread over many frames, a frame of half
  // a loop, and no loops at all, which must finish without calling back.
  for (const RepeatCase& c :
       {RepeatCase{3, 1.0f}, RepeatCase{3, kFrame}, RepeatCase{1, 0.05f}, RepeatCase{0, kFrame}}) {
    Node* node = makeNode();
    int calls = 0;
    Action* repeat = run(
        node,
        Repeat::create(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })}),
                       c.times));
    EXPECT_FLOAT_EQ(repeat->getDuration(), 0.1f * static_cast<float>(c.times));
    // Longer than needed in each case: even at 1/60 s, 100 frames last about 1.67 s against 0.3 s
    // of loops. Further updates must not add calls.
    frames(100, c.dt);
    EXPECT_EQ(calls, static_cast<int>(c.times)) << c.times << " times by " << c.dt;
    EXPECT_NEAR(node->getPositionX(), static_cast<float>(c.times), 1e-5f);
    EXPECT_TRUE(repeat->isDone());
  }
}

TEST_F(CompositeTest, RepeatCarriesLeftoverTimeAcrossLoops) {
  Node* node = makeNode();
  Action* repeat = run(node, Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
  manager().update(0.3f);
  // One loop takes 0.25 s and gives 10; the remaining 0.05 s is a fifth of the next loop and adds
  // 2.
  EXPECT_NEAR(node->getPositionX(), 12.0f, 1e-4f);
  manager().update(0.3f);
  manager().update(0.3f);
  // After 0.9 s three loops are complete, worth 30, and 0.15 s of the fourth adds 6. Dropping the
  // leftover at each join would fall short of this.
  EXPECT_NEAR(node->getPositionX(), 36.0f, 1e-4f);
  EXPECT_FALSE(repeat->isDone());
  manager().update(0.1f);
  EXPECT_EQ(node->getPositionX(), 40.0f);
  EXPECT_TRUE(repeat->isDone());
}

TEST_F(CompositeTest, SpawnRunsSideBySideUntilTheLongestEnds) {
  Node* node = makeNode();
  Action* spawn = run(node, Spawn::create({MoveBy::create(0.5f, {10, 0}), RotateBy::create(1.0f, 90.0f)}));
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
  manager().update(0.5f);
  // The shorter action stops exactly at its end and holds there while the rotation goes on.
  EXPECT_EQ(node->getPositionX(), 10.0f);
  EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);
  EXPECT_FALSE(spawn->isDone());
  manager().update(0.5f);
  EXPECT_EQ(node->getRotation(), 90.0f);
  EXPECT_TRUE(spawn->isDone());
}

TEST_F(CompositeTest, SpawnHandsOnTheTimeLeftAfterItsLongestAction) {
  Node* node = makeNode();
  bool called = false;
  run(node, Sequence::create({Spawn::create({MoveBy::create(0.2f, {10, 0}), DelayTime::create(0.3f)}),
                              MoveBy::create(0.5f, {0, 10}), CallFunc::create([&] { called = true; })}));
  manager().update(0.25f);
  // The short move ended at 0.2 s, but the spawn lasts as long as its 0.3 s delay, so the next
  // move has not begun.
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  manager().update(0.3f);  // 0.25 s into the second move
  EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
  EXPECT_FALSE(called);
  // Brings the total to 0.8 s, the 0.3 s spawn plus the 0.5 s move, so the callback fires here.
  manager().update(0.25f);
  EXPECT_TRUE(called);
}

struct TurnCase {
  std::string name;
  float secondsPerTurn;
  float degreesPerTurn;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class EndlessRotationTest : public ActionFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(EndlessRotationTest, TenMinutesOfFramesEndWhereArithmeticSays) {
  const TurnCase& c = GetParam();
  Node* node = makeNode();
  run(node, RepeatForever::create(RotateBy::create(c.secondsPerTurn, c.degreesPerTurn)));
  // 36000 frames of 1/60 s make 600 s.
  frames(36000);
  // Computed in double to keep float rounding out of the expected value. At 4 s a turn that is 150
  // turns or 54000 degrees, so the rotation is not wrapped at 360.
  const double expected =
      static_cast<double>(c.degreesPerTurn) * 600.0 / static_cast<double>(c.secondsPerTurn);
  // A small error at each loop would add up over this many turns. The period of 5.4115 s is about
  // 324.69 frames, so its loops end inside a frame and depend on the leftover being carried.
  EXPECT_NEAR(node->getRotation(), expected, 0.02);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, EndlessRotationTest,
    ::testing::Values(TurnCase{"Clockwise4s", 4.0f, 360.0f}, TurnCase{"CounterClockwise4s", 4.0f, -360.0f},
                      TurnCase{"Spinner6s", 6.0f, 360.0f}, TurnCase{"OddPeriod", 5.4115f, 360.0f},
                      TurnCase{"RingSpeed", 3.0f, 0.35f * 360.0f}),
    [](const ::testing::TestParamInfo<TurnCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(CompositeTest, AnEndlessRepeatOfAnInstantActionRunsOncePerFrame) {
  Node* node = makeNode();
  int calls = 0;
  // An instant action uses up no time, so repeating while time is left would not end; it has to
  // stop after one run per update.
  run(node, RepeatForever::create(CallFunc::create([&] { ++calls; })));
  frames(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(CompositeTest, AnEndlessRepeatOfAWaitAndACallFiresOnSchedule) {
  Node* node = makeNode();
  int calls = 0;
  run(node,
      RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
  frames(600);
  // 600 frames are 10 s, or 100 waits of 0.1 s; none may be lost or slip by a frame.
  EXPECT_EQ(calls, 100);
}

TEST_F(CompositeTest, RemoveSelfEndingASequenceRemovesAndFreesTheNode) {
  Node* parent = makeNode();
  bool destroyed = false;
  auto* child = new TrackedNode(&destroyed);
  parent->addChild(child);
  child->release();  // the parent holds it now
  bool ranAfterRemoval = false;
  run(child, Sequence::create({EaseExponentialOut::create(FadeTo::create(0.5f, 0)), RemoveSelf::create(),
                               CallFunc::create([&] { ranAfterRemoval = true; })}));
  manager().update(0.25f);
  EXPECT_FALSE(destroyed);
  // The fade ends and RemoveSelf runs in the same update. The parent's reference and those of the
  // stopped actions are both gone by the time it returns, so `child` must not be used below.
  manager().update(0.25f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_FALSE(ranAfterRemoval) << "removal with cleanup stops the sequence";
  // The manager must get through later updates without touching the node that was freed.
  frames(3);
}

}  // namespace
}  // namespace engine::testing
