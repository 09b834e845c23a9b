// The ball feed and flight of the game scene: the next ball, the shot, the
// move of one flying ball per frame and the go-round ball's return.
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"

namespace {

/// A ball of a colour column moves up by this many ball heights when the one
/// above it is fired.
constexpr float kQueueSpacing = 1.7f;
/// Seconds the colour column takes to close up.
constexpr float kQueueCloseTime = 0.1f;
/// The time step of a frame that reports no time (seconds).
constexpr float kFallbackFrame = 0.01f;
/// The go-round launcher circles the centre at this fraction of W.
constexpr float kLauncherRadiusFactor = 0.4f;
/// A ball coming back from a segment hit takes this many seconds per
/// launcher radius of distance; the next shot is allowed after this share of it.
constexpr float kReturnTimePerRadius = 0.2f;
constexpr float kReturnReleaseShare = 0.7f;
/// A ball coming back from the centre takes this long (seconds).
constexpr float kCentreReturnTime = 0.2f;

int signOf(float value) {
  return (value > 0.0f) - (value < 0.0f);
}

}  // namespace

engine::Vec2 HelloWorld::worldPositionOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

Ball* HelloWorld::getNextBall() {
  if (!isColor && !isGoRound) {
    Ball* ball = Ball::createBall();
    if (ball != nullptr) ball->retain();
    return ball;
  }
  if (ballQueueNode->getChildrenCount() == 0) return nullptr;
  auto* ball = static_cast<Ball*>(ballQueueNode->getChildren().front());
  ball->retain();
  ball->stopAllActions();
  const engine::Vec2 launch = worldPositionOf(ball);
  ball->setPosition(launch);
  ball->lastPos = launch;
  ball->removeFromParent();
  if (isColor) closeUpBallColumn(ball->getContentSize().height);
  return ball;
}

void HelloWorld::closeUpBallColumn(float ballHeight) {
  for (engine::Node* waiting : ballQueueNode->getChildren()) {
    waiting->runAction(engine::MoveBy::create(kQueueCloseTime, {0.0f, kQueueSpacing * ballHeight}));
  }
}

bool HelloWorld::columnSpent() const {
  if (!isColor || !mapReady || inputLocked || gameOverShown || winningBall != nullptr) return false;
  if (titleStartItem != nullptr && titleStartItem->isEnabled()) return false;
  return ballQueueNode->getChildrenCount() == 0 && ballsNode->getChildrenCount() == 0;
}

void HelloWorld::shotBall() {
  if (inputLocked || ballInFlight || gameOverShown || !mapReady) return;
  if (titleStartItem != nullptr && titleStartItem->isEnabled()) return;
  if (mapFresh) {
    mapFresh = false;
    lowerTutorial();
  }
  continuePending = false;
  Ball* ball = getNextBall();
  if (ball == nullptr) return;
  if (!isColor) {
    ball->setColor(currentScheme().ball);
    if (isGoRound) {
      ballInFlight = true;
    } else {
      ball->setPosition(centerSprite->getPositionX(), static_cast<float>(launchHeight));
      ball->lastPos = ball->getPosition();
    }
  }
  ballsNode->addChild(ball);
  ball->release();
}

void HelloWorld::lowerTutorial() {
  engine::Node* holder = getChildByTag(kTutorialHolderTag);
  if (holder == nullptr) return;
  const float height = engine::Director::getInstance().getVisibleSize().height;
  moveTutorial(holder, engine::MoveTo::create(0.5f, {holder->getPositionX(), -0.5f * height}));
}

bool HelloWorld::moveBall(engine::Node* node, float dt) {
  auto* ball = static_cast<Ball*>(node);
  // The hit handling may take the ball out of the scene graph; keep it alive
  // until this step is over.
  const engine::RefPtr<Ball> keep(ball);
  const float t = dt > 0.0f ? dt : kFallbackFrame;
  const bool reachedCentre = isGoRound ? flyAtCentre(ball, t) : riseToCentre(ball, t);
  if (checkCollisionR(ball)) return true;
  if (!reachedCentre) return false;
  ballHitCenter(ball);
  return true;
}

bool HelloWorld::flyAtCentre(Ball* ball, float t) const {
  const engine::Vec2 centre = centerSprite->getPosition();
  const float launcherRadius = kLauncherRadiusFactor * engine::Director::getInstance().getVisibleSize().width;
  // cy x t / ballSpeed, in the launcher's terms.
  const float length = (centre.y / launcherRadius) *
                       (t * launcherRadius / LevelLimits::flightSeconds(MapReader::getInstance()->ballSpeed));
  const engine::Vec2 before = (centre - ball->getPosition()).normalized();
  ball->setPosition(ball->getPosition() + before * length);
  const engine::Vec2 after = (centre - ball->getPosition()).normalized();
  return signOf(before.x) != signOf(after.x) || signOf(before.y) != signOf(after.y);
}

bool HelloWorld::riseToCentre(Ball* ball, float t) const {
  const float cy = centerSprite->getPositionY();
  float y = ball->getPositionY() + t * cy / LevelLimits::flightSeconds(MapReader::getInstance()->ballSpeed);
  const bool reached = y >= cy;
  if (reached) y = cy - (y - cy);  // the overshoot is mirrored below the centre
  ball->setPositionY(y);
  return reached;
}

void HelloWorld::putBallOnLauncher() {
  if (Ball* ball = Ball::createBall()) {
    ball->setColor(currentScheme().ball);
    ball->setPosition(0.0f, 0.0f);
    ballQueueNode->addChild(ball);
  }
}

void HelloWorld::returnBallToLauncher(Ball* ball, bool fromCentre) {
  const float distance = worldPositionOf(ball).distance(ballQueueNode->convertToWorldSpace({0.0f, 0.0f}));
  ball->retain();
  ball->stopAllActions();
  ball->removeFromParent();
  ballQueueNode->addChild(ball);
  ball->release();
  ball->setPosition(0.0f, distance);
  if (fromCentre) {
    ball->runAction(engine::Sequence::create({engine::MoveTo::create(kCentreReturnTime, {0.0f, 0.0f}),
                                              engine::CallFunc::create([this] { ballInFlight = false; })}));
    return;
  }
  const float width = engine::Director::getInstance().getVisibleSize().width;
  const float time = distance / (kLauncherRadiusFactor * width) * kReturnTimePerRadius;
  ball->runAction(engine::MoveTo::create(time, {0.0f, 0.0f}));
  ball->runAction(engine::Sequence::create({engine::DelayTime::create(kReturnReleaseShare * time),
                                            engine::CallFunc::create([this] { ballInFlight = false; })}));
}
