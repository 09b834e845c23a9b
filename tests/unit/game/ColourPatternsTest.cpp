// The colour-patterns option: which segments and balls carry marks, that
// the marks stay on what they mark (also when it turns, weakens or is
// rebuilt), and that the option off draws exactly what it always did.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "common/PlayerOptions.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawNode.h"
#include "game/Ball.h"
#include "game/ColourPatterns.h"
#include "game/ShellSegment.h"
#include "level/GameMapRing.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kShellWidth = 20.0f;  // tests/data/game/maps.xml
constexpr float kOpening = 0.9f;      // the first map is built and grown

/// The fixture maps by list position (tests/data/game/maps.xml).
enum FixtureMap { kThreeRings = 0, kLinesOnly = 1, kColour = 2, kExpansion = 3 };

double grey(engine::Color4B c) {
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

class ColourPatternsTest : public GameSceneFixture {
protected:
  void TearDown() override {
    PlayerOptions::current().reset();
    GameSceneFixture::TearDown();
  }
  void startWith(bool patterns, int position) {
    PlayerOptions::current().reset();
    if (patterns) PlayerOptions::current().setColourPatterns(true);
    start(position);
    step(kOpening);
  }

  [[nodiscard]] std::vector<ShellSegment*> ringSegments() const {
    std::vector<ShellSegment*> segments;
    for (engine::Node* ring : game->mapNode->getChildren()) {
      for (engine::Node* child : ring->getChildren()) segments.push_back(static_cast<ShellSegment*>(child));
    }
    return segments;
  }
  [[nodiscard]] std::vector<ShellSegment*> lineSegments() const {
    std::vector<ShellSegment*> segments;
    for (engine::Node* line : game->linesNode->getChildren()) {
      for (engine::Node* child : line->getChildren()) segments.push_back(static_cast<ShellSegment*>(child));
    }
    return segments;
  }
  [[nodiscard]] std::vector<Ball*> waitingBalls() const {
    std::vector<Ball*> balls;
    for (engine::Node* child : game->ballQueueNode->getChildren()) balls.push_back(static_cast<Ball*>(child));
    return balls;
  }

  /// The vertices of the segment's one draw node.
  static std::vector<engine::Vertex> verticesOf(const ShellSegment& segment) {
    EXPECT_EQ(segment.getChildrenCount(), 1u);
    const auto* shape = segment.getChildrenCount() == 1
                            ? dynamic_cast<const engine::DrawNode*>(segment.getChildren().front())
                            : nullptr;
    if (shape == nullptr) {
      ADD_FAILURE() << "a segment without its draw node";
      return {};
    }
    return shape->getVertices();
  }
  /// The vertices of the segment's shape that are not in its own colour: its marks.
  static std::vector<engine::Vertex> marksOf(const ShellSegment& segment) {
    const engine::Color4B own = engine::toColor4B(GameMapRing::getSegmentColorForCode(segment.shellType));
    std::vector<engine::Vertex> marks;
    for (const engine::Vertex& vertex : verticesOf(segment)) {
      if (vertex.color != own) marks.push_back(vertex);
    }
    return marks;
  }
  /// Every vertex of every segment in child order (position and colour),
  /// for comparing two drawings.
  [[nodiscard]] std::vector<std::pair<engine::Vec2, engine::Color4B>> drawing() const {
    std::vector<std::pair<engine::Vec2, engine::Color4B>> all;
    std::vector<ShellSegment*> segments = ringSegments();
    for (ShellSegment* segment : lineSegments()) segments.push_back(segment);
    for (ShellSegment* segment : segments) {
      for (const engine::Vertex& vertex : verticesOf(*segment))
        all.emplace_back(vertex.position, vertex.color);
    }
    return all;
  }

  /// Every mark vertex of ring segment `segment` lies on its band: between
  /// its inner and outer radius, within its visible arc.
  static void expectMarksOnTheBand(const ShellSegment& segment) {
    const float arc = segment.arcPitch - HelloWorld::kSegmentGap;
    for (const engine::Vertex& vertex : marksOf(segment)) {
      const float distance = vertex.position.length();
      EXPECT_GE(distance, segment.radius - kShellWidth - 0.01f);
      EXPECT_LE(distance, segment.radius + 0.01f);
      float angle = std::atan2(vertex.position.y, vertex.position.x) - segment.startAngle;
      angle = std::fmod(angle + 2.0f * kTwoPi, kTwoPi);
      EXPECT_LE(angle, arc + 0.001f) << "code " << segment.shellType << " at " << segment.startAngle;
    }
  }
};

TEST_F(ColourPatternsTest, WithTheOptionOffEverySegmentIsItsColourAloneAndNoBallCarriesASymbol) {
  for (const int map : {kThreeRings, kLinesOnly, kColour}) {
    SCOPED_TRACE(map);
    TearDown();
    SetUp();
    startWith(false, map);
    for (ShellSegment* segment : ringSegments()) EXPECT_TRUE(marksOf(*segment).empty());
    for (ShellSegment* segment : lineSegments()) EXPECT_TRUE(marksOf(*segment).empty());
    for (Ball* ball : waitingBalls()) EXPECT_EQ(ball->getChildByTag(ColourPatterns::kBallMarkTag), nullptr);
  }
}

TEST_F(ColourPatternsTest, DeadlyAndDoubleSegmentsAreMarkedBreakableOnesStayPlain) {
  startWith(true, kThreeRings);
  int marked[3] = {0, 0, 0};
  for (ShellSegment* segment : ringSegments()) {
    SCOPED_TRACE(segment->shellType);
    const std::vector<engine::Vertex> marks = marksOf(*segment);
    if (segment->shellType == 0) {
      EXPECT_TRUE(marks.empty());
      continue;
    }
    ASSERT_FALSE(marks.empty());
    ++marked[segment->shellType];
    expectMarksOnTheBand(*segment);
    // Far from the segment's own grey, so that a grey picture still shows them.
    const engine::Color4B own = engine::toColor4B(GameMapRing::getSegmentColorForCode(segment->shellType));
    EXPECT_GE(std::fabs(grey(marks.front().color) - grey(own)), 80.0);
    // Stripes cross the band; the double's line keeps to its middle.
    float nearest = segment->radius;
    float farthest = 0.0f;
    for (const engine::Vertex& vertex : marks) {
      nearest = std::min(nearest, vertex.position.length());
      farthest = std::max(farthest, vertex.position.length());
    }
    if (segment->shellType == 1) {
      EXPECT_GT(farthest - nearest, 0.7f * kShellWidth);
    } else {
      EXPECT_LT(farthest - nearest, 0.25f * kShellWidth);
    }
  }
  EXPECT_EQ(marked[1], 3) << "0120 and 0011 hold three deadly segments";
  EXPECT_EQ(marked[2], 1);
}

TEST_F(ColourPatternsTest, LineSegmentsCarryTheMarksOfTheirKindInsideTheirRectangle) {
  startWith(true, kLinesOnly);
  int marked = 0;
  for (ShellSegment* segment : lineSegments()) {
    SCOPED_TRACE(segment->shellType);
    const std::vector<engine::Vertex> marks = marksOf(*segment);
    EXPECT_EQ(marks.empty(), segment->shellType == 0);
    if (!marks.empty()) ++marked;
    const engine::Size size = segment->getContentSize();
    for (const engine::Vertex& vertex : marks) {
      EXPECT_GE(vertex.position.x, 0.0f);
      EXPECT_LE(vertex.position.x, size.width);
      EXPECT_GE(vertex.position.y, 0.0f);
      EXPECT_LE(vertex.position.y, size.height);
    }
  }
  EXPECT_EQ(marked, 2) << "0102: one deadly and one double segment";
}

TEST_F(ColourPatternsTest, EachColourHasItsSymbolOnItsSegmentsAndOnItsBalls) {
  startWith(true, kColour);
  const std::vector<ShellSegment*> segments = ringSegments();
  ASSERT_EQ(segments.size(), 3u);
  for (ShellSegment* segment : segments) {
    SCOPED_TRACE(segment->shellType);
    EXPECT_FALSE(marksOf(*segment).empty());
    expectMarksOnTheBand(*segment);
  }
  const std::vector<Ball*> balls = waitingBalls();
  ASSERT_EQ(balls.size(), 2u);
  std::vector<std::size_t> counts;
  for (Ball* ball : balls) {
    SCOPED_TRACE(ball->colorCode);
    const auto* mark =
        dynamic_cast<const engine::DrawNode*>(ball->getChildByTag(ColourPatterns::kBallMarkTag));
    ASSERT_NE(mark, nullptr);
    ASSERT_FALSE(mark->getVertices().empty());
    // Centred on the ball and inside it.
    const engine::Size size = ball->getContentSize();
    const engine::Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    engine::Vec2 sum;
    for (const engine::Vertex& vertex : mark->getVertices()) {
      EXPECT_LT((vertex.position + mark->getPosition() - centre).length(), size.width * 0.5f);
      sum += vertex.position;
    }
    const engine::Vec2 mean = sum / static_cast<float>(mark->getVertices().size()) + mark->getPosition();
    EXPECT_LT((mean - centre).length(), 0.1f * size.width);
    counts.push_back(mark->getVertices().size());
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_NE(counts.front(), counts.back()) << "colours 0 and 1 carry different symbols";
  EXPECT_NE(ColourPatterns::symbolFor(segments[0]->shellType),
            ColourPatterns::symbolFor(segments[1]->shellType));
  EXPECT_EQ(ColourPatterns::symbolFor(balls[0]->colorCode),
            ColourPatterns::symbolFor(segments[0]->shellType));
}

TEST_F(ColourPatternsTest, ADoubleSegmentHitOnceIsDrawnPlainAsTheBreakableSegmentItIsNow) {
  startWith(true, kThreeRings);
  engine::Node* ring = game->mapNode->getChildren().at(1);
  auto* segment = static_cast<ShellSegment*>(ring->getChildByTag(2));
  ASSERT_NE(segment, nullptr);
  ASSERT_EQ(segment->shellType, 2);
  ASSERT_FALSE(marksOf(*segment).empty());
  Ball* ball = Ball::createBall();
  ASSERT_NE(ball, nullptr);
  game->ballsNode->addChild(ball);
  game->colided(segment, ball, ring, 1);
  ASSERT_EQ(segment->shellType, 0);
  EXPECT_TRUE(marksOf(*segment).empty());
  // Drawn anew from what it is now when the option is turned off and on.
  PlayerOptions::current().setColourPatterns(false);
  game->followPatternOption();
  PlayerOptions::current().setColourPatterns(true);
  game->followPatternOption();
  EXPECT_TRUE(marksOf(*segment).empty());
}

TEST_F(ColourPatternsTest, ARingPushedOutOnAnExpansionMapIsRebuiltWithItsMarks) {
  startWith(true, kExpansion);
  game->nextExpandRing();  // ring 1 appears, ring 2 is pushed out
  step(1.0f);
  game->nextExpandRing();  // ring 1 is pushed out and rebuilt
  step(1.0f);
  engine::Node* ring = game->mapNode->getChildren().at(1);
  ASSERT_EQ(ring->getScale(), 1.0f) << "rebuilt at its new radius";
  auto* segment = static_cast<ShellSegment*>(ring->getChildByTag(2));
  ASSERT_NE(segment, nullptr);
  ASSERT_EQ(segment->shellType, 2);
  EXPECT_FALSE(marksOf(*segment).empty());
  expectMarksOnTheBand(*segment);
}

TEST_F(ColourPatternsTest, TurningTheOptionInPlayRedrawsSegmentsAndBallsAndOffIsTheDrawingAsBefore) {
  startWith(false, kColour);
  const auto plain = drawing();
  PlayerOptions::current().setColourPatterns(true);
  game->followPatternOption();
  for (ShellSegment* segment : ringSegments()) EXPECT_FALSE(marksOf(*segment).empty());
  for (Ball* ball : waitingBalls()) EXPECT_NE(ball->getChildByTag(ColourPatterns::kBallMarkTag), nullptr);
  PlayerOptions::current().setColourPatterns(false);
  game->followPatternOption();
  EXPECT_EQ(drawing(), plain);
  for (Ball* ball : waitingBalls()) EXPECT_EQ(ball->getChildByTag(ColourPatterns::kBallMarkTag), nullptr);
}

}  // namespace

namespace {

// A level file's values (the largest radius the game allows, a ring one
// point thick, one segment all round) cannot make one segment's marks
// outgrow what its band may hold: at most 1024 pieces of two triangles.
TEST(ColourPatternsBoundsTest, TheMarksOfOneSegmentStayWithinItsBandsOwnBudget) {
  for (const int code : {1, 2, 64, 64 + 8}) {
    SCOPED_TRACE(code);
    const engine::RefPtr<engine::DrawNode> node(engine::DrawNode::create());
    ColourPatterns::addArcMarks(node.get(), code, 4000.0f, 1.0f, kTwoPi - 0.06f, 0.0f,
                                engine::Color3B{10, 10, 10});
    EXPECT_FALSE(node->getVertices().empty());
    EXPECT_LE(node->getVertices().size(), 1024u * 2u * 3u);
  }
  engine::AutoreleasePool::instance().drain();  // no frame loop runs to do it
}

}  // namespace
