/*
 * Feeds made-up touches and key presses to the director's event dispatcher and compares which
 * handlers ran, and in what order, with an expected list. Tests typically hang nodes under the
 * fixture's running scene, register listeners that append to a shared log, dispatch a touch and
 * then check the log. A listener is registered either on a node, whose place in the scene graph
 * ranks it, or with a fixed number. The dispatcher belongs to the one shared director, so the
 * fixture resets that director before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/EventDispatcher.h"
#include "tests/unit/engine/runtime/StageFixture.h"

namespace engine {
namespace {

using test::StageFixture;

class EventDispatcherTest : public StageFixture {
protected:
  static EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

  /// A node added to `parent` with z `z`.
  static Node* addNode(Node* parent, int z) {
    // The caller gets a plain pointer without a reference of its own. A test that detaches the
    // node and goes on using it must hold a RefPtr as well.
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
  }

  /// A touch listener that logs every step under `name` and claims when
  /// `claims` is set.
  EventListenerTouchOneByOne* logger(const std::string& name, bool claims, bool swallows) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The name is captured by value because the handlers run long after this call has returned.
    // They also write through the fixture pointer, which still works at TearDown, since that runs
    // before the fixture's members are destroyed.
    listener->onTouchBegan = [this, name, claims](const Touch&) {
      log.push_back(name + " began");
      // The return value is the claim: true asks for the moved, ended or cancelled steps of this
      // touch, false gives them up.
      return claims;
    };
    listener->onTouchMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
    return listener;
  }

  void onNode(Node* node, EventListener* listener) {
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  }

  // One complete touch. The logging handlers ignore the location they are given, so these
  // coordinates don't affect which of them are called.
  void tap() {
    dispatcher().dispatchTouchBegan({10, 10});
    dispatcher().dispatchTouchMoved({12, 10});
    dispatcher().dispatchTouchEnded({12, 10});
  }

  // Shared by all the listeners of a test, so it records the order between listeners and not just
  // the calls to one of them.
  std::vector<std::string> log;
};

// Touch order is drawing order reversed. The nodes are drawn behindA, a, aChild, aSecond, b, so b
// is asked first and behindA last. The listeners are registered in yet another order, so neither
// registration order nor its reverse could produce this log. They all decline, which lets the
// touch travel through the whole list.
TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirst) {
  Node* a = addNode(scene, 0);
  Node* b = addNode(scene, 1);
  Node* aChild = addNode(a, 5);       // drawn after a, before b
  Node* behindA = addNode(a, -1);     // drawn before a
  Node* aSecond = addNode(scene, 0);  // same z as a, arrived later: above a's subtree
  onNode(behindA, logger("behindA", false, false));
  onNode(a, logger("a", false, false));
  onNode(b, logger("b", false, false));
  onNode(aChild, logger("aChild", false, false));
  onNode(aSecond, logger("aSecond", false, false));
  dispatcher().dispatchTouchBegan({1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "aSecond began", "aChild began", "a began",
                                           "behindA began"}));
}

// Negative numbers come before node listeners and positive ones after them, each group in
// ascending order. The two listeners at -1 keep the order in which they were added, even though -5
// was registered between them.
TEST_F(EventDispatcherTest, FixedPrioritiesGoAroundTheSceneGraphLowerFirst) {
  Node* node = addNode(scene, 0);
  dispatcher().addEventListenerWithFixedPriority(logger("+3", false, false), 3);
  dispatcher().addEventListenerWithFixedPriority(logger("-1", false, false), -1);
  onNode(node, logger("graph", false, false));
  dispatcher().addEventListenerWithFixedPriority(logger("+1", false, false), 1);
  dispatcher().addEventListenerWithFixedPriority(logger("-5", false, false), -5);
  dispatcher().addEventListenerWithFixedPriority(logger("-1 later", false, false), -1);
  dispatcher().dispatchTouchBegan({1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"-5 began", "-1 began", "-1 later began", "graph began",
                                           "+1 began", "+3 began"}));
}

// One row: how the two listeners answer, and the full log that a single tap must then leave.
struct ClaimCase {
  const char* name;
  bool topClaims;
  bool topSwallows;
  bool bottomClaims;
  std::vector<std::string> expected;
};

// Swallowing counts only together with a claim. In the "top declines" row the top listener is set
// to swallow but returns false, so the bottom one is still asked and gets the moved and ended
// steps alone.
TEST_F(EventDispatcherTest, OnlyClaimersGetTheRestOfATouchAndASwallowingClaimerHidesIt) {
  const ClaimCase cases[] = {
      {"top claims and swallows", true, true, true, {"top began", "top moved", "top ended"}},
      {"top claims without swallowing",
       true,
       false,
       true,
       {"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}},
      {"top declines", false, true, true, {"top began", "bottom began", "bottom moved", "bottom ended"}},
      {"nobody claims", false, false, false, {"top began", "bottom began"}},
  };
  for (const ClaimCase& c : cases) {
    // Nodes of earlier rows stay in the scene, so their listeners must go, or they would log into
    // this row too.
    dispatcher().removeAllEventListeners();
    log.clear();
    Node* bottom = addNode(scene, 0);
    Node* top = addNode(scene, 1);
    onNode(top, logger("top", c.topClaims, c.topSwallows));
    // Swallowing is fixed to true here, as no listener lies below the bottom one to be affected.
    onNode(bottom, logger("bottom", c.bottomClaims, true));
    tap();
    EXPECT_EQ(log, c.expected) << c.name;
    // The touch must be over after its end step, including in the row where nobody claimed it.
    EXPECT_FALSE(dispatcher().isTouchInProgress()) << c.name;
  }
}

// All four listeners claim and swallow, so a hidden one asked by mistake would take the touch away
// from the shown node. That node has z -1, behind the other nodes in the scene, and would be asked
// after them.
TEST_F(EventDispatcherTest, HiddenAndOffStageNodesTakeNoTouches) {
  Node* hiddenParent = addNode(scene, 0);
  // This node stays visible itself; only its parent is hidden, which must be enough to exclude it.
  Node* underHidden = addNode(hiddenParent, 0);
  Node* hidden = addNode(scene, 0);
  RefPtr<Node> offStage = Node::create();
  Node* shown = addNode(scene, -1);
  hiddenParent->setVisible(false);
  hidden->setVisible(false);
  onNode(underHidden, logger("underHidden", true, true));
  onNode(hidden, logger("hidden", true, true));
  onNode(offStage.get(), logger("offStage", true, true));
  onNode(shown, logger("shown", true, true));
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"shown began", "shown moved", "shown ended"}));
}

// Each handler call adds three points: start, previous, current. At the beginning all three are
// (1, 2). The move gives (1, 2), (1, 2), (3, 4) and the end (1, 2), (3, 4), (5, 6): the start
// stays fixed while the previous point trails one step behind.
TEST_F(EventDispatcherTest, TouchesCarryStartPreviousAndCurrentLocations) {
  std::vector<Vec2> seen;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&seen](const Touch& t) {
    seen.insert(seen.end(), {t.getStartLocation(), t.getPreviousLocation(), t.getLocation()});
    return true;
  };
  listener->onTouchMoved = [&seen](const Touch& t) {
    seen.insert(seen.end(), {t.getStartLocation(), t.getPreviousLocation(), t.getLocation()});
  };
  // Copies the handler, so this must come after onTouchMoved has been set.
  listener->onTouchEnded = listener->onTouchMoved;
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  dispatcher().dispatchTouchBegan({1, 2});
  dispatcher().dispatchTouchMoved({3, 4});
  dispatcher().dispatchTouchEnded({5, 6});
  const std::vector<Vec2> expected = {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {3, 4}, {1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(seen, expected);
}

// The top listener removes one that is still waiting its turn and also itself, in the middle of
// the walk. The middle listener must still be asked, so removal may not make the walk skip a
// neighbour.
TEST_F(EventDispatcherTest, ListenersRemovedInsideAHandlerAreNotCalledAgain) {
  Node* top = addNode(scene, 2);
  Node* middle = addNode(scene, 1);
  Node* bottom = addNode(scene, 0);
  EventListenerTouchOneByOne* bottomListener = logger("bottom", true, true);
  auto* remover = EventListenerTouchOneByOne::create();
  remover->onTouchBegan = [&](const Touch&) {
    log.push_back("remover began");
    dispatcher().removeEventListener(bottomListener);
    dispatcher().removeEventListener(remover);  // and itself
    return false;
  };
  onNode(top, remover);
  onNode(middle, logger("middle", false, false));
  onNode(bottom, bottomListener);
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"remover began", "middle began"}));
}

TEST_F(EventDispatcherTest, AListenerAddedInsideAHandlerWaitsForTheNextTouch) {
  Node* node = addNode(scene, 0);
  auto* adder = EventListenerTouchOneByOne::create();
  adder->onTouchBegan = [&](const Touch&) {
    log.push_back("adder began");
    // The size is 1 only during the first tap, so the listener is added once. With priority 1 it
    // ranks after the node's listener and would be reached within the same touch if additions took
    // effect at once.
    if (log.size() == 1) dispatcher().addEventListenerWithFixedPriority(logger("added", false, false), 1);
    return false;
  };
  onNode(node, adder);
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"adder began"}));
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"adder began", "adder began", "added began"}));
}

TEST_F(EventDispatcherTest, AClaimerThatLeavesTheStageLosesTheTouch) {
  Node* node = addNode(scene, 0);
  onNode(node, logger("node", true, true));
  // Keeps the node alive once its parent lets go, so the test covers leaving the stage and not
  // destruction. The claim is dropped silently: no cancelled step is logged.
  RefPtr<Node> keep(node);
  dispatcher().dispatchTouchBegan({1, 1});
  node->removeFromParent();
  dispatcher().dispatchTouchMoved({2, 2});
  dispatcher().dispatchTouchEnded({2, 2});
  EXPECT_EQ(log, (std::vector<std::string>{"node began"}));
  EXPECT_FALSE(dispatcher().isTouchInProgress());
}

// Visibility decides who is asked when a touch begins. A claim already made outlives hiding,
// unlike leaving the stage, so the listener can finish what it started.
TEST_F(EventDispatcherTest, AClaimerHiddenDuringTheTouchStillGetsItsEnd) {
  Node* node = addNode(scene, 0);
  onNode(node, logger("node", true, true));
  dispatcher().dispatchTouchBegan({1, 1});
  node->setVisible(false);
  dispatcher().dispatchTouchEnded({1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"node began", "node ended"}));
}

TEST_F(EventDispatcherTest, DisablingCancelsTheTouchInProgressAndIgnoresInput) {
  dispatcher().addEventListenerWithFixedPriority(logger("l", true, true), 1);
  dispatcher().dispatchTouchBegan({1, 1});
  // Disabling delivers the cancel immediately. The three dispatches that follow are dropped, not
  // queued, so enabling again adds nothing to the log.
  dispatcher().setEnabled(false);
  dispatcher().dispatchTouchMoved({2, 2});
  dispatcher().dispatchTouchEnded({2, 2});
  dispatcher().dispatchTouchBegan({1, 1});
  dispatcher().setEnabled(true);
  EXPECT_EQ(log, (std::vector<std::string>{"l began", "l cancelled"}));
}

TEST_F(EventDispatcherTest, ANewTouchCancelsOneStillInProgress) {
  dispatcher().addEventListenerWithFixedPriority(logger("l", true, true), 1);
  dispatcher().dispatchTouchBegan({1, 1});
  // The old claimer hears its cancel before anyone is asked about the new touch, so a listener
  // never holds two touches here.
  dispatcher().dispatchTouchBegan({5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"l began", "l cancelled", "l began"}));
}

TEST_F(EventDispatcherTest, ADestroyedNodesListenersAreRemoved) {
  auto* listener = EventListenerTouchOneByOne::create();
  // Keeps the listener alive past its node, so that its state can be read afterwards.
  RefPtr<EventListenerTouchOneByOne> keep(listener);
  {
    RefPtr<Node> node = Node::create();
    onNode(node.get(), listener);
    EXPECT_TRUE(listener->isRegistered());
    // Releases the pool's reference to the new node. The local RefPtr is then the last one, and
    // the node is destroyed at the closing brace.
    AutoreleasePool::instance().drain();
  }
  EXPECT_FALSE(listener->isRegistered());
  EXPECT_EQ(listener->getAssociatedNode(), nullptr);
}

// Keys have no claiming: both the node's listener and the fixed one get the press and the release,
// in the same order as touches, and the hidden node's gets neither.
TEST_F(EventDispatcherTest, KeysReachEveryShownListenerAndBackIsEscape) {
  EXPECT_EQ(KeyCode::Back, KeyCode::Escape);
  Node* shown = addNode(scene, 0);
  Node* hidden = addNode(scene, 1);
  hidden->setVisible(false);
  const auto keyLogger = [this](const std::string& name) {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this, name](KeyCode key) {
      log.push_back(name + (key == KeyCode::Back ? " pressed back" : " pressed other"));
    };
    listener->onKeyReleased = [this, name](KeyCode key) {
      log.push_back(name + (key == KeyCode::Back ? " released back" : " released other"));
    };
    return listener;
  };
  onNode(shown, keyLogger("shown"));
  onNode(hidden, keyLogger("hidden"));
  dispatcher().addEventListenerWithFixedPriority(keyLogger("fixed"), 1);
  dispatcher().dispatchKeyPressed(KeyCode::Back);
  dispatcher().dispatchKeyReleased(KeyCode::Back);
  EXPECT_EQ(log, (std::vector<std::string>{"shown pressed back", "fixed pressed back", "shown released back",
                                           "fixed released back"}));
}

TEST_F(EventDispatcherTest, ADisabledListenerIsSkipped) {
  EventListenerTouchOneByOne* listener = logger("l", true, true);
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  // Disabling keeps the registration. The whole tap goes unlogged, and enabling is enough for the
  // next touch to arrive.
  listener->setEnabled(false);
  tap();
  listener->setEnabled(true);
  dispatcher().dispatchTouchBegan({1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"l began"}));
}

}  // namespace
}  // namespace engine
