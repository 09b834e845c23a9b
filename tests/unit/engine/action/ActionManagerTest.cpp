/*
 * Checks how ActionManager keeps, steps and drops the actions of nodes, above all when callbacks
 * change the set of actions in the middle of an update. Most tests start actions through the
 * fixture's run(), which adds them unpaused, and then step the manager by hand with chosen times.
 * The lifetime tests hand the last outside reference to the manager and watch a flag set by the
 * node's destructor.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "tests/unit/engine/action/ActionFixture.h"

namespace engine::testing {
namespace {

using ActionManagerTest = ActionFixture;

// Hands the action back, so a tag can be set inside the call that runs it.
Action* tagged(Action* action, int tag) {
  action->setTag(tag);
  return action;
}

/// An action that counts its steps: one a frame, forever.
Action* stepCounter(int* steps) {
  return RepeatForever::create(CallFunc::create([steps] { ++*steps; }));
}

TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag) {
  Node* node = makeNode();
  Action* one = run(node, tagged(MoveBy::create(1.0f, {10, 0}), 1));
  Action* firstTwo = run(node, tagged(MoveBy::create(1.0f, {0, 10}), 2));
  // Shares tag 2 with the move before it: a lookup by tag gives whichever was run first.
  Action* secondTwo = run(node, tagged(RotateBy::create(1.0f, 90.0f), 2));
  Action* untagged = run(node, DelayTime::create(1.0f));
  EXPECT_EQ(untagged->getTag(), kInvalidTag);
  EXPECT_EQ(node->getActionByTag(1), one);
  EXPECT_EQ(node->getActionByTag(2), firstTwo);
  EXPECT_EQ(node->getActionByTag(3), nullptr);
  EXPECT_EQ(one->getTarget(), node);

  // Stops just the first match, which brings the rotation with the same tag to the front.
  node->stopActionByTag(2);
  EXPECT_EQ(node->getActionByTag(2), secondTwo);
  // The stopped action can still be read, because the autorelease pool keeps its reference until
  // TearDown.
  EXPECT_EQ(firstTwo->getTarget(), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
  manager().update(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(5, 0)) << "the stopped move stands still";
  EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);

  run(node, tagged(DelayTime::create(1.0f), 2));
  node->stopAllActionsByTag(2);
  EXPECT_EQ(node->getActionByTag(2), nullptr);
  // The new delay made four actions; stopping the two with tag 2 leaves the move and the untagged
  // delay.
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

  node->stopAction(one);
  EXPECT_EQ(node->getActionByTag(1), nullptr);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StopAllFromACallBackStopsEveryActionOfTheNodeAtOnce) {
  Node* node = makeNode();
  // The callback is the first step of its own sequence, so it stops the sequence it runs in as
  // well as the second move, which has not been stepped yet.
  run(node, Sequence::create(
                {CallFunc::create([node] { node->stopAllActions(); }), MoveBy::create(1.0f, {100, 0})}));
  run(node, MoveBy::create(1.0f, {0, 100}));
  frames(10);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallBackCanStopItsOwnRepeatAndStartAnotherAction) {
  // The pattern of a shard that bounces off the screen's edge.
  Node* node = makeNode();
  run(node, RepeatForever::create(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([node] {
                                                      if (node->getPositionX() < 3.0f) return;
                                                      node->stopAllActions();
                                                      // Runs after stopAllActions, which would otherwise
                                                      // stop the new move too.
                                                      run(node, MoveBy::create(1.0f, {0, 10}));
                                                    })})));
  // One update spans three loops of 0.1 s. The callback fires after each, returns early at x = 1
  // and 2, and stops the repeat at x = 3.
  manager().update(0.3f);
  EXPECT_EQ(node->getPosition(), Vec2(3, 0)) << "the stopped repeat went on";
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  manager().update(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(3, 5));
}

TEST_F(ActionManagerTest, ChangesDuringAnUpdateSkipNoActionAndStepNoneTwice) {
  // Actions step in the order they were run: counters of nodes 0 to 2, the
  // change, counters of nodes 3 and 4.
  std::array<Node*, 5> nodes{};
  std::array<int, 5> steps{};
  int addedToOne = 0;
  int addedToFour = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i] = makeNode();
    run(nodes[i], stepCounter(&steps[i]));
    if (i != 2) continue;
    // Runs in the middle of an update, between the counters of nodes 2 and 3, and so touches nodes
    // on both sides of the current position.
    run(nodes[2], CallFunc::create([&] {
          nodes[0]->stopAllActions();  // stepped already in this update
          nodes[3]->stopAllActions();  // not yet stepped
          run(nodes[1], stepCounter(&addedToOne));
          run(nodes[4], stepCounter(&addedToFour));
          run(nodes[2], stepCounter(&steps[2]));
        }));
  }
  manager().update(kFrame);
  // Node 0 had counted before it was stopped; node 3 was stopped before its turn. Node 4 still
  // gets its one step although actions were removed and added ahead of it.
  EXPECT_EQ(steps, (std::array<int, 5>{1, 1, 1, 0, 1}));
  // Actions added during an update get their first step in the next one.
  EXPECT_EQ(addedToOne, 0);
  EXPECT_EQ(addedToFour, 0);
  manager().update(kFrame);
  // Node 2 now has two counters adding to the same number, so it goes from 1 to 3. Nodes 0 and 3
  // stay where they were stopped.
  EXPECT_EQ(steps, (std::array<int, 5>{1, 2, 3, 0, 2}));
  EXPECT_EQ(addedToOne, 1);
  EXPECT_EQ(addedToFour, 1);
}

TEST_F(ActionManagerTest, ActionsRunOnANodeThatIsNotRunningWaitUntilItRuns) {
  Node* node = makeNode();
  // runAction follows the node's state, unlike the fixture's run(): this node has not been
  // entered, so the action is added paused.
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(30);
  EXPECT_EQ(node->getPositionX(), 0.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

  node->onEnter();
  manager().update(0.5f);
  // Half of 60 in half a second: the 30 frames spent waiting did not use up any of the move's
  // time.
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);

  node->onExit();
  node->runAction(RotateBy::create(1.0f, 90.0f));  // run while the node is paused: it waits too
  Node* other = makeNode();
  other->onEnter();
  other->runAction(RotateBy::create(1.0f, 90.0f));  // a running node beside it goes on
  frames(30);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
  EXPECT_EQ(node->getRotation(), 0.0f);
  EXPECT_FLOAT_EQ(other->getRotation(), 45.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "kept while paused";

  node->onEnter();
  manager().update(0.5f);
  // The move resumes from 30 and covers its second half, while the rotation, added during the
  // pause, starts from zero and reaches half of 90.
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
  EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);
  node->onExit();
  other->onExit();
}

TEST_F(ActionManagerTest, AFinishedActionIsReleased) {
  Node* node = makeNode();
  auto token = std::make_shared<int>(0);
  run(node, Sequence::create({DelayTime::create(0.1f), CallFunc::create([token] {})}));
  // Drops the references held since creation, so the manager alone keeps the sequence. Without
  // this the pool would still hold the callback, and its token, after the sequence ends.
  AutoreleasePool::instance().drain();
  // One count is the test's own, the other the copy inside the callback.
  EXPECT_EQ(token.use_count(), 2);
  manager().update(0.2f);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(ActionManagerTest, ANodeIsKeptAliveByItsActionsAndReleasedAfterThem) {
  bool destroyed = false;
  auto* node = new TrackedNode(&destroyed);
  run(node, MoveBy::create(0.5f, {1, 0}));
  node->release();  // only the action manager holds it now
  manager().update(0.25f);
  EXPECT_FALSE(destroyed);
  // Reaches the full 0.5 s: the action finishes, and the last reference to the node goes with it.
  manager().update(0.25f);
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, ANodeHeldOnlyByItsActionsOutlivesACallBackThatStopsThem) {
  bool destroyed = false;
  auto* node = new TrackedNode(&destroyed);
  run(node, Sequence::create({DelayTime::create(0.1f), CallFunc::create([node] {
                                // Drops the actions that held the node, yet the next two lines
                                // still use it. The manager has to keep the node alive until the
                                // callback returns.
                                node->stopAllActions();
                                node->setVisible(false);
                                // From here on this move is what keeps the node alive, until it
                                // ends in the second update.
                                run(node, MoveBy::create(0.5f, {10, 0}));
                              })}));
  node->release();  // only the action manager holds it now
  manager().update(0.1f);
  ASSERT_FALSE(destroyed);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  manager().update(0.5f);
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, StoppingAllActionsReleasesTheNode) {
  bool destroyed = false;
  auto* node = new TrackedNode(&destroyed);
  run(node, MoveBy::create(0.5f, {1, 0}));
  run(node, RotateBy::create(0.5f, 1.0f));
  node->release();
  EXPECT_FALSE(destroyed);
  // The node is destroyed before this call returns, so the pointer must not be used afterwards.
  manager().removeAllActionsFromTarget(node);
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, AStoppedActionCanRunAgain) {
  Node* node = makeNode();
  Action* move = MoveBy::create(1.0f, {10, 0});
  // This reference lasts until the release at the end, so the action's life does not depend on the
  // manager or the pool.
  move->retain();
  node->runAction(move);
  node->stopAction(move);
  // Stopping cleared the target, so the action is added anew, this time unpaused, and covers its
  // full distance from the start.
  run(node, move);
  manager().update(1.0f);
  EXPECT_EQ(node->getPositionX(), 10.0f);
  move->release();
}

}  // namespace
}  // namespace engine::testing
