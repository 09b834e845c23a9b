/*
 * Exercises the scene tree from its geometry to its life on the stage. Transforms, child order,
 * ownership and colour cascading are tested on bare nodes, while entering, leaving, schedules,
 * actions and drawing use a stage whose frames are stepped by hand with runFrames. On the stage,
 * adding a node to the running scene makes it enter and starts its schedules and actions, and
 * removing it pauses or deletes them depending on the cleanup flag. Logging nodes write their
 * enter, exit and draw steps to one shared list, so a test can compare the exact order across a
 * subtree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/unit/engine/runtime/StageFixture.h"

namespace engine {
namespace {

using test::LoggingNode;
using test::StageFixture;

// Allows for rounding in the sines, cosines and products of a transform.
constexpr float kTolerance = 1e-3f;

// Compares each axis separately, so a failure shows which coordinate is off and in which case.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// --- transforms --------------------------------------------------------------

struct TransformCase {
  const char* name;
  std::function<void(Node&)> setUp;
  Vec2 nodePoint;
  Vec2 parentPoint;  // where nodePoint lands in the parent's space
};

TEST(NodeTransformTest, NodePointsLandInTheParentAsPositionAnchorRotationAndScaleSay) {
  const std::vector<TransformCase> cases = {
      {"position names the lower-left corner for anchor (0, 0)",
       [](Node& n) { n.setPosition(10, 20); },
       {0, 0},
       {10, 20}},
      {"position names the anchor point",
       [](Node& n) {
         n.setContentSize({100, 50});
         // Anchors are fractions of the content size: (0.5, 0.5) of 100 x 50 is the node point
         // (50, 25), and that point lands on the position.
         n.setAnchorPoint({0.5f, 0.5f});
         n.setPosition(10, 20);
       },
       {50, 25},
       {10, 20}},
      {"the lower-left corner of an anchored node",
       [](Node& n) {
         // The corner lies 50 left of the anchor and 25 below it: (10 - 50, 20 - 25) = (-40, -5).
         n.setContentSize({100, 50});
         n.setAnchorPoint({0.5f, 0.5f});
         n.setPosition(10, 20);
       },
       {0, 0},
       {-40, -5}},
      {"ignoring the anchor, position names the lower-left corner",
       [](Node& n) {
         n.setContentSize({100, 50});
         n.setAnchorPoint({0.5f, 0.5f});
         // The same anchor as above has no say in the placement now: node point (0, 0) itself
         // lands on the position.
         n.setIgnoreAnchorPointForPosition(true);
         n.setPosition(10, 20);
       },
       {0, 0},
       {10, 20}},
      {"90 degrees turn +x to -y (clockwise on screen)",
       [](Node& n) {
         n.setPosition(10, 20);
         // Positive angles turn clockwise while y points up, so (1, 0) becomes (0, -1), and adding
         // the position gives (10, 19).
         n.setRotation(90);
       },
       {1, 0},
       {10, 19}},
      {"rotation turns about the anchor",
       [](Node& n) {
         n.setContentSize({100, 50});
         n.setAnchorPoint({0.5f, 0.5f});
         n.setPosition(10, 20);
         // The probe (100, 25) is (50, 0) from the anchor. The turn makes that (0, -50), which
         // ends at (10, -30).
         n.setRotation(90);
       },
       {100, 25},
       {10, -30}},
      {"450 degrees are 90 degrees", [](Node& n) { n.setRotation(450); }, {0, 1}, {1, 0}},
      {"scale stretches about the anchor",
       [](Node& n) {
         n.setContentSize({100, 50});
         n.setAnchorPoint({0.5f, 0.5f});
         n.setPosition(10, 20);
         // The probe (100, 50) is (50, 25) from the anchor. Scaled by 2 and 3 that is (100, 75),
         // which ends at (110, 95).
         n.setScale(2, 3);
       },
       {100, 50},
       {110, 95}},
  };
  for (const TransformCase& c : cases) {
    RefPtr<Node> node = Node::create();
    c.setUp(*node);
    expectNear(node->getNodeToParentTransform().apply(c.nodePoint), c.parentPoint, c.name);
  }
  AutoreleasePool::instance().drain();
}

TEST(NodeTransformTest, RotationIsNeverNormalised) {
  RefPtr<Node> node = Node::create();
  // The angle is read back as it was set, with exact equality: ten full turns stay 3600 and do not
  // become 0.
  node->setRotation(3600.0f);
  EXPECT_EQ(node->getRotation(), 3600.0f);
  node->setRotation(-720.5f);
  EXPECT_EQ(node->getRotation(), -720.5f);
  AutoreleasePool::instance().drain();
}

class NodeTreeTest : public ::testing::Test {
protected:
  // Builds the chain root, parent, child. Only root is held by a RefPtr; the other two live
  // through their parents.
  void SetUp() override {
    root = Node::create();
    parent = Node::create();
    child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
  }
  void TearDown() override {
    // The root goes first, then the drain drops the references that the pool still holds from
    // creation.
    root.reset();
    AutoreleasePool::instance().drain();
  }

  RefPtr<Node> root;
  Node* parent = nullptr;
  Node* child = nullptr;
};

TEST_F(NodeTreeTest, NestedTransformsComposeAndConvertBothWays) {
  parent->setPosition(100, 100);
  parent->setScale(2.0f);
  child->setPosition(10, 0);
  child->setRotation(90);
  // (5, 0) in the child: turned to (0, -5), moved to (10, -5) in the parent,
  // doubled and moved to (120, 90) in the world.
  expectNear(child->convertToWorldSpace({5, 0}), {120, 90}, "to world");
  // The inverse has to undo the steps in reverse order; the round trips below check this for
  // points outside any content as well.
  expectNear(child->convertToNodeSpace({120, 90}), {5, 0}, "to node");
  for (const Vec2 point : {Vec2{0, 0}, Vec2{-3, 7}, Vec2{250, -40}}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(point)), point, "round trip");
  }
}

TEST_F(NodeTreeTest, NestedScalesMultiply) {
  parent->setScale(2.0f, 3.0f);
  child->setScale(0.5f, 2.0f);
  // (10, 10) becomes (5, 20) in the parent through the child's scale, and (10, 60) through the
  // parent's.
  expectNear(child->convertToWorldSpace({10, 10}), {10, 60}, "scaled");
}

TEST(NodeBoundingBoxTest, IsTheUprightBoundsOfTheContentInTheParent) {
  struct Case {
    const char* name;
    float rotation;
    float scale;
    Rect expected;
  };
  // The anchor sits at the parent's origin, so each box is centred on (0, 0). Turned by 45
  // degrees, both sides measure (100 + 50) * 0.7071 = 106.066, and the origin is minus half of
  // that.
  const Case cases[] = {
      {"upright", 0, 1, {-50, -25, 100, 50}},
      {"turned a quarter", 90, 1, {-25, -50, 50, 100}},
      {"doubled", 0, 2, {-100, -50, 200, 100}},
      {"turned an eighth", 45, 1, {-53.033f, -53.033f, 106.066f, 106.066f}},
  };
  for (const Case& c : cases) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setRotation(c.rotation);
    node->setScale(c.scale);
    const Rect box = node->getBoundingBox();
    expectNear(box.origin, c.expected.origin, c.name);
    expectNear({box.size.width, box.size.height}, {c.expected.size.width, c.expected.size.height}, c.name);
  }
  AutoreleasePool::instance().drain();
}

// --- children ----------------------------------------------------------------

std::vector<std::string> namesOf(const Node& node) {
  std::vector<std::string> names;
  // Follows the order of getChildren, which is the order the sorting tests are about.
  for (const Node* c : node.getChildren()) names.push_back(c->getName());
  return names;
}

Node* namedNode(const std::string& name) {
  Node* node = Node::create();
  node->setName(name);
  return node;
}

TEST_F(NodeTreeTest, ChildrenAreKeptInDrawOrderByZThenArrival) {
  RefPtr<Node> holder = Node::create();
  // Equal z values keep the order of arrival: "b" comes before "e" at 0, and "a" before "c" at 1.
  const std::vector<std::pair<std::string, int>> added = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
  for (const auto& [name, z] : added) holder->addChild(namedNode(name), z);
  EXPECT_EQ(namesOf(*holder), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
  // The value is the one "b" already has. Setting it still counts as a new arrival, so "e" now
  // comes first.
  holder->getChildren()[1]->setLocalZOrder(0);  // "b" goes to the end of the z 0 group
  EXPECT_EQ(namesOf(*holder), (std::vector<std::string>{"d", "e", "b", "a", "c"}));
}

TEST_F(NodeTreeTest, ARebuiltChildReAddedWithItsZIsAgainTheSameChild) {
  RefPtr<Node> map = Node::create();
  for (int i = 0; i < 5; ++i) map->addChild(namedNode("ring" + std::to_string(i)), i);
  Node* old = map->getChildren()[2];
  // The new node is added while the old one is still there, so it queues behind it at z 2. Once
  // the old one is removed, the new one holds index 2.
  map->addChild(namedNode("rebuilt"), 2);
  map->removeChild(old);
  ASSERT_EQ(map->getChildrenCount(), 5u);
  EXPECT_EQ(map->getChildren()[2]->getName(), "rebuilt");
}

TEST_F(NodeTreeTest, ChildrenAreFoundByTag) {
  Node* first = namedNode("first");
  Node* second = namedNode("second");
  parent->addChild(first, 0, 3412);
  // Added later but with a lower z, so it precedes the first node in child order and is the one
  // found by the shared tag.
  parent->addChild(second, -1, 3412);
  EXPECT_EQ(parent->getChildByTag(3412), second) << "the first in child order";
  EXPECT_EQ(parent->getChildByTag(7342), nullptr);
  // Removes a single match, not all nodes with the tag, so the other one is found next.
  parent->removeChildByTag(3412);
  EXPECT_EQ(parent->getChildByTag(3412), first);
  EXPECT_EQ(first->getParent(), parent);
  EXPECT_EQ(second->getTag(), 3412);
}

TEST_F(NodeTreeTest, AParentRetainsItsChildrenUntilRemoved) {
  RefPtr<Node> kept = Node::create();
  // Later counts are compared with this one, not with a fixed number, so the test does not depend
  // on who else holds the node.
  const unsigned alone = kept->referenceCount();
  parent->addChild(kept.get());
  EXPECT_EQ(kept->referenceCount(), alone + 1);
  EXPECT_EQ(kept->getParent(), parent);
  kept->removeFromParent();
  EXPECT_EQ(kept->referenceCount(), alone);
  EXPECT_EQ(kept->getParent(), nullptr);
  // Removing all children has to give back the reference just as removing the one child did.
  parent->addChild(kept.get());
  parent->removeAllChildren();
  EXPECT_EQ(kept->referenceCount(), alone);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// --- colour ------------------------------------------------------------------

TEST_F(NodeTreeTest, ColourAndOpacityPassToChildrenOnlyWhenTheParentCascades) {
  struct Case {
    bool cascadeColor;
    bool cascadeOpacity;
    Color3B color;
    std::uint8_t opacity;
  };
  // A cascaded channel is own * parent / 255: 200 * 128 / 255 is about 100.4 and gives 100, and an
  // opacity of 128 * 128 / 255 is about 64.3 and gives 64.
  const Case cases[] = {
      {false, false, {200, 100, 50}, 128},
      {true, false, {100, 50, 25}, 128},
      {false, true, {200, 100, 50}, 64},
      {true, true, {100, 50, 25}, 64},
  };
  // These values are set once, before the loop. The switches alone must therefore refresh what the
  // child displays, both when turned on and when turned off.
  parent->setColor({128, 128, 128});
  parent->setOpacity(128);
  child->setColor({200, 100, 50});
  child->setOpacity(128);
  for (const Case& c : cases) {
    parent->setCascadeColorEnabled(c.cascadeColor);
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    EXPECT_EQ(child->getDisplayedColor(), c.color);
    EXPECT_EQ(child->getDisplayedOpacity(), c.opacity);
    EXPECT_EQ(child->getColor(), (Color3B{200, 100, 50})) << "own colour unchanged";
  }
}

// --- defaults ----------------------------------------------------------------

TEST(NodeDefaultsTest, PlainNodesScenesAndLayersStartAsDocumented) {
  // The director is a singleton, so state left by an earlier test would change the visible size
  // that scenes and layers take.
  Director::getInstance().reset();
  Director::getInstance().setFrameSize({1080, 1920});
  // Read after the frame size is set, since the expected sizes below depend on it.
  const Size visible = Director::getInstance().getVisibleSize();
  struct Case {
    const char* name;
    Node* node;
    bool ignoresAnchor;
    Size size;
  };
  const Case cases[] = {
      {"node", Node::create(), false, {0, 0}},
      {"scene", Scene::create(), true, visible},
      {"layer", Layer::create(), true, visible},
      {"colour layer", LayerColor::create({1, 2, 3, 4}), true, visible},
      {"sized colour layer", LayerColor::create({1, 2, 3, 4}, 30, 40), true, {30, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->getAnchorPoint(), (Vec2{0, 0})) << c.name;
    EXPECT_EQ(c.node->isIgnoreAnchorPointForPosition(), c.ignoresAnchor) << c.name;
    EXPECT_EQ(c.node->getContentSize(), c.size) << c.name;
    EXPECT_EQ(c.node->getPosition(), (Vec2{0, 0})) << c.name;
    EXPECT_TRUE(c.node->isVisible()) << c.name;
    EXPECT_EQ(c.node->getTag(), kInvalidTag) << c.name;
  }
  // Index 3 is the colour layer created without a size; keep the index in step with the table.
  auto* colourLayer = static_cast<LayerColor*>(cases[3].node);
  EXPECT_EQ(colourLayer->getFillColor(), (Color4B{1, 2, 3, 4}));
  EXPECT_EQ(colourLayer->getColor(), (Color3B{1, 2, 3}));
  // The fill's alpha becomes the layer's opacity, while its other three channels become the node
  // colour.
  EXPECT_EQ(colourLayer->getOpacity(), 4);
  // Puts the director back, so the frame size chosen here does not reach later tests.
  Director::getInstance().reset();
}

// --- running state -----------------------------------------------------------

class NodeStageTest : public StageFixture {
protected:
  LoggingNode* logging(const std::string& name) { return LoggingNode::create(log, name); }

  std::vector<std::string> log;
};

TEST_F(NodeStageTest, ASubtreeEntersWithTheParentAndLeavesWithIt) {
  LoggingNode* a = logging("a");
  LoggingNode* b = logging("b");
  LoggingNode* c = logging("c");
  // The chain is built off stage, so nothing is logged until its top is added to the running
  // scene.
  a->addChild(b);
  b->addChild(c);
  EXPECT_FALSE(a->isRunning());
  scene->addChild(a);
  // The subclass runs its own enter step after the base's: children first.
  EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter b", "enter a"}));
  EXPECT_TRUE(a->isRunning() && b->isRunning() && c->isRunning());
  log.clear();
  // Removal drops the parent's reference; this one keeps the subtree alive for the checks that
  // follow.
  RefPtr<Node> keep(a);
  a->removeFromParent();
  // ... and its exit step before the base's: parents first.
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "exit c"}));
  EXPECT_FALSE(a->isRunning() || b->isRunning() || c->isRunning());
}

class RunningCheckNode : public Node {
public:
  static RunningCheckNode* create() { return createAutoreleased<RunningCheckNode>(); }
  void onEnter() override {
    Node::onEnter();
    // Checked after the base step, which is the one that makes the children enter.
    childrenRunningOnEnter = allChildrenRunning();
  }
  void onExit() override {
    // Checked before the base step, because the children stop running in it.
    childrenRunningOnExit = allChildrenRunning();
    Node::onExit();
  }
  [[nodiscard]] bool allChildrenRunning() const {
    const std::vector<Node*>& children = getChildren();
    // No children counts as false: std::all_of is true for an empty range and would let the test
    // pass without checking anything.
    return !children.empty() &&
           std::all_of(children.begin(), children.end(), [](const Node* c) { return c->isRunning(); });
  }
  bool childrenRunningOnEnter = false;
  bool childrenRunningOnExit = false;
};

TEST_F(NodeStageTest, ASubclassSeesItsSubtreeRunningInBothSteps) {
  RunningCheckNode* node = RunningCheckNode::create();
  ASSERT_NE(node, nullptr);
  node->addChild(Node::create());
  scene->addChild(node);
  EXPECT_TRUE(node->childrenRunningOnEnter);
  node->removeFromParent();
  EXPECT_TRUE(node->childrenRunningOnExit);
}

TEST_F(NodeStageTest, ANodeAddedOutsideTheStageDoesNotEnter) {
  RefPtr<Node> offStage = Node::create();
  // The parent is not running, so the child is attached without its enter step.
  offStage->addChild(logging("x"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(offStage->getChildren().front()->isRunning());
}

/// Removes a sibling when it enters the stage.
class SiblingRemover : public Node {
public:
  static SiblingRemover* create(Node* victim) { return createAutoreleased<SiblingRemover>(victim); }
  void onEnter() override {
    Node::onEnter();
    // This happens while the parent is still taking its children onto the stage, so the list
    // changes in the middle of that walk.
    victim_->removeFromParent();
  }

  explicit SiblingRemover(Node* victim) : victim_(victim) {}

private:
  // Not owned: the test has to keep the victim alive until this node has entered.
  Node* victim_;
};

TEST_F(NodeStageTest, AChildRemovedByASiblingsEnterStepDoesNotEnter) {
  RefPtr<Node> group = Node::create();
  LoggingNode* victim = logging("victim");
  // Without this reference the victim might not outlive its removal, and the last checks read it.
  RefPtr<Node> keepVictim(victim);
  group->addChild(SiblingRemover::create(victim));
  group->addChild(victim);
  group->addChild(logging("after"));
  scene->addChild(group.get());
  // The walk must neither enter the removed node nor skip the one after it.
  EXPECT_EQ(log, (std::vector<std::string>{"enter after"}));
  EXPECT_FALSE(victim->isRunning());
  EXPECT_EQ(victim->getParent(), nullptr);
}

TEST_F(NodeStageTest, SchedulesArePausedWhileOffStageAndKeptWithoutCleanup) {
  RefPtr<Node> node = Node::create();
  int ticks = 0;
  // An interval of 0 means once per frame, so ticks equal the frames spent on stage.
  node->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
  runFrames(3);
  EXPECT_EQ(ticks, 0) << "not running yet";
  scene->addChild(node.get());
  runFrames(3);
  EXPECT_EQ(ticks, 3);
  // Without cleanup the schedule is kept but paused. Three frames pass without a tick, and adding
  // the node again resumes it with no new schedule call.
  node->removeFromParent(false);
  runFrames(3);
  EXPECT_EQ(ticks, 3) << "off stage: paused";
  EXPECT_TRUE(node->isScheduled("tick"));
  scene->addChild(node.get());
  runFrames(2);
  EXPECT_EQ(ticks, 5) << "resumed";
  node->removeFromParent(true);
  EXPECT_FALSE(node->isScheduled("tick")) << "cleanup stops schedules";
  // Coming back to the stage must not revive a schedule that the cleanup deleted.
  scene->addChild(node.get());
  runFrames(2);
  EXPECT_EQ(ticks, 5);
}

TEST_F(NodeStageTest, CleanupReachesTheWholeSubtree) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  int ticks = 0;
  child->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
  child->scheduleUpdate();
  // The cleanup is asked for the parent, while both schedules belong to the child below it.
  scene->removeChild(parent, true);
  EXPECT_FALSE(child->isScheduled("tick"));
  EXPECT_FALSE(director().getScheduler().isUpdateScheduled(child));
}

/// Counts its per-frame updates.
class UpdateCounter : public Node {
public:
  static UpdateCounter* create() { return createAutoreleased<UpdateCounter>(); }
  void update(float dt) override {
    ++updates;
    // Kept so that a test can check the frame time arrives unchanged.
    lastDt = dt;
  }
  int updates = 0;
  float lastDt = 0.0f;
};

TEST_F(NodeStageTest, ScheduleUpdateCallsUpdateEveryFrameWithDt) {
  UpdateCounter* node = UpdateCounter::create();
  scene->addChild(node);
  node->scheduleUpdate();
  runFrames(4, 0.25f);
  EXPECT_EQ(node->updates, 4);
  EXPECT_FLOAT_EQ(node->lastDt, 0.25f);
  // Stops the per-frame update while the node stays on stage, so the count must not move in the
  // next frames.
  node->unscheduleUpdate();
  runFrames(2);
  EXPECT_EQ(node->updates, 4);
}

TEST_F(NodeStageTest, ADestroyedNodeLeavesNoSchedules) {
  {
    RefPtr<Node> node = Node::create();
    node->schedule([](float) { FAIL() << "a destroyed node's schedule ran"; }, 0.0f, "tick");
    node->scheduleOnce([](float) { FAIL() << "a destroyed node's one-shot ran"; }, 0.0f, "once");
    scene->addChild(node.get());
    // Leaving without cleanup keeps both schedules, so it is the node's destruction that has to
    // delete them.
    node->removeFromParent(false);
    // Drops the pool's reference inside the block, so the RefPtr's end at the closing brace can
    // destroy the node before the frames below run.
    AutoreleasePool::instance().drain();
  }
  runFrames(2);
}

// --- actions -----------------------------------------------------------------

TEST_F(NodeStageTest, ActionsArePausedWhileOffStageAndResumeWhereTheyStood) {
  RefPtr<Node> node = Node::create();
  // 60 points in one second is one point per frame at the default step, so 30 frames on stage move
  // the node by 30.
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  runFrames(30);
  EXPECT_EQ(node->getPositionX(), 0.0f) << "not running yet";
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  scene->addChild(node.get());
  runFrames(30);
  EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
  node->removeFromParent(false);
  // Time spent off stage must not count: if it did, the node would jump to 60 on its return and
  // not travel the second half.
  runFrames(30);
  EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f) << "off stage: paused";
  scene->addChild(node.get());
  runFrames(30);
  EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
  // A finished action is taken off the node's list by itself.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeStageTest, ActionsAreStoppedByTagOrAllAndByCleanup) {
  Node* node = Node::create();
  scene->addChild(node);
  // Repeats without end, so the count below can only drop because something stopped it.
  Action* tagged = RepeatForever::create(RotateBy::create(1.0f, 360.0f));
  tagged->setTag(109);
  node->runAction(tagged);
  node->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
  EXPECT_EQ(node->getActionByTag(109), tagged);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  // The untagged move must go on running, hence one action is left.
  node->stopActionByTag(109);
  EXPECT_EQ(node->getActionByTag(109), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // A new action is needed here, as stopAllActions has emptied the list that the cleanup should
  // clear.
  node->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
  RefPtr<Node> keep(node);
  node->removeFromParent(true);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "cleanup stops actions";
}

TEST_F(NodeStageTest, RemoveSelfAtTheEndOfASequenceTakesTheNodeOffTheStage) {
  LoggingNode* node = logging("flash");
  scene->addChild(node);
  node->runAction(Sequence::create({FadeTo::create(0.3f, 0), RemoveSelf::create()}));
  // A fade of 0.3 seconds takes 18 frames of 1/60 second. After 17 the node is still on stage; the
  // 18th ends the fade and runs the removal in the same frame.
  runFrames(17);
  EXPECT_EQ(node->getParent(), scene);
  runFrames(1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"enter flash", "exit flash"}));
}

// --- drawing -----------------------------------------------------------------

TEST_F(NodeStageTest, VisitDrawsNegativeZChildrenThenTheNodeThenTheRestAndSkipsHiddenSubtrees) {
  test::CountingRenderer renderer;
  LoggingNode* root = logging("root");
  root->setPosition(5, 6);
  // The children are added out of draw order on purpose, so the expected order can only come from
  // their z values.
  root->addChild(logging("above"), 1);
  root->addChild(logging("below"), -1);
  root->addChild(logging("level"), 0);
  LoggingNode* hidden = logging("hidden");
  // This child is visible itself; it must be skipped because its parent is hidden.
  hidden->addChild(logging("under hidden"));
  hidden->setVisible(false);
  root->addChild(hidden, 0);
  scene->addChild(root);
  // Adding the tree logged the enter steps; clearing them leaves just the draw steps to compare.
  log.clear();
  scene->visit(renderer, AffineTransform::identity());
  EXPECT_EQ(log, (std::vector<std::string>{"draw below", "draw root", "draw level", "draw above"}));
  // The transform handed to the draw step must match the one the node computes for itself,
  // including its position (5, 6).
  EXPECT_EQ(root->lastNodeToWorld, root->getNodeToWorldTransform());
}

}  // namespace
}  // namespace engine
