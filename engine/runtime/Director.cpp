/*
 * Drives the frame loop and makes the changes of the running scene. replaceScene only records a
 * request, so a timer or action that calls it does not pull the scene out from under itself;
 * applySceneChange later swaps at once or starts a fade, whose steps make the swap halfway. end
 * likewise only sets a flag, and finishFrame does the purge. The visible size, once fixed, is
 * shared by drawing and the viewport.
 */
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/action/ActionManager.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

Director& Director::getInstance() {
  static Director director;
  return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
  // The pool must outlive the director, whose destructor drains it: statics
  // die in the reverse order of their construction, so build it first.
  AutoreleasePool::instance();
}

// Empties the services while they all still exist: nodes released here call
// back into them from their destructors.
Director::~Director() {
  reset();
}

// Scenes go first, while the services their nodes call still stand; the pool is drained after the
// services have let go of what they held.
void Director::reset() {
  purgeScenes();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->setEnabled(true);
  AutoreleasePool::instance().drain();
  // This also forgets the renderer and the frame size, which must be set again.
  settings_ = Settings{};
  ended_ = false;
  totalFrames_ = 0;
  totalTime_ = 0.0;
}

// --- scenes ------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  assert(scene != nullptr && runningScene_ == nullptr && "runWithScene starts the first scene");
  runningScene_ = scene;
  scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
  replaceScene(scene, 0.0f, Color3B::black());
}

void Director::replaceScene(Scene* scene, float duration, Color3B color) {
  assert(scene != nullptr && duration >= 0.0f);
  // The request retains the scene, so one fresh from the autorelease pool survives the next drain.
  // An earlier request still waiting is overwritten and its scene let go.
  pendingRequest_ = SceneRequest{scene, duration, color};
}

bool Director::isInTransition() const {
  return fade_.has_value();
}

std::optional<Color4B> Director::getTransitionOverlay() const {
  if (!fade_) return std::nullopt;
  const double duration = static_cast<double>(fade_->duration);
  const double half = duration * 0.5;
  // Rises to the middle and falls again: for 1 s, elapsed 0.25 and 0.75 both leave 0.25, and 0.25
  // / 0.5 gives half opacity. applySceneChange starts fades only for durations above 0, so `half`
  // is not 0.
  const double left = fade_->elapsed < half ? fade_->elapsed : duration - fade_->elapsed;
  const double fraction = std::clamp(left / half, 0.0, 1.0);
  return Color4B{fade_->color, toByte(static_cast<float>(fraction))};
}

void Director::applySceneChange(float dt) {
  if (!fade_ && pendingRequest_) {
    SceneRequest request = std::move(*pendingRequest_);
    // Cleared before the swap, because the entering scene may itself call replaceScene, and
    // clearing afterwards would lose that request.
    pendingRequest_.reset();
    if (request.duration > 0.0f && runningScene_ != nullptr) {
      startFade(std::move(request));
    } else {
      swapRunningScene(std::move(request.scene));
    }
  }
  // A fade started just above gets its first step here; a request that waited for the fade is
  // taken up in a later frame.
  if (fade_) stepFade(dt);
}

void Director::startFade(SceneRequest request) {
  fade_ = Fade{std::move(request.scene), request.duration, 0.0, request.color};
  eventDispatcher_->setEnabled(false);
}

void Director::stepFade(float dt) {
  fade_->elapsed += static_cast<double>(dt);
  // A non-null `incoming` means the swap is still to come. A dt longer than the whole fade passes
  // both tests in one step: swap, then end.
  if (fade_->incoming && Scheduler::hasReached(fade_->elapsed, static_cast<double>(fade_->duration * 0.5f))) {
    swapRunningScene(std::move(fade_->incoming));
    fade_->incoming.reset();
  }
  if (Scheduler::hasReached(fade_->elapsed, static_cast<double>(fade_->duration))) {
    fade_.reset();
    eventDispatcher_->setEnabled(true);
  }
}

void Director::swapRunningScene(RefPtr<Scene> scene) {
  // The exchange comes before the old scene's onExit, where getRunningScene therefore already
  // gives the new one. `old` holds its reference until the function returns, so the old scene
  // outlives the new one's onEnter.
  const RefPtr<Scene> old = std::exchange(runningScene_, std::move(scene));
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  if (runningScene_) runningScene_->onEnter();
}

void Director::purgeScenes() {
  pendingRequest_.reset();
  fade_.reset();
  eventDispatcher_->setEnabled(true);
  swapRunningScene(nullptr);
}

// --- frame loop --------------------------------------------------------------

void Director::mainLoopStep(float dt) {
  if (!settings_.animating) return;
  if (ended_) {
    if (runningScene_ != nullptr) finishFrame();
    return;
  }
  ++totalFrames_;
  totalTime_ += static_cast<double>(dt);
  scheduler_->update(dt);
  actionManager_->update(dt);
  if (!ended_) {
    applySceneChange(dt);
    if (settings_.renderer != nullptr && settings_.drawingEnabled) drawFrame();
  }
  finishFrame();
}

void Director::finishFrame() {
  // Purged before the drain, so objects autoreleased while the scene leaves go in the same pass.
  if (ended_) purgeScenes();
  AutoreleasePool::instance().drain();
}

void Director::end() {
  ended_ = true;
}

void Director::setAnimationInterval(float seconds) {
  assert(seconds > 0.0f);
  settings_.animationInterval = seconds;
}

void Director::drawFrame() {
  assert(settings_.renderer != nullptr);
  Renderer& renderer = *settings_.renderer;
  renderer.setDesignSize(getVisibleSize());
  renderer.beginFrame(toColor3B(settings_.clearColor));
  if (runningScene_ != nullptr) runningScene_->visit(renderer, AffineTransform::identity());
  if (const std::optional<Color4B> overlay = getTransitionOverlay())
    renderer.drawScreenOverlay(overlay->rgb(), overlay->a);
  renderer.endFrame();
}

// --- design resolution -------------------------------------------------------

void Director::setFrameSize(Size pixels) {
  assert(pixels.width > 0.0f && pixels.height > 0.0f);
  settings_.frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height) {
  assert(width > 0.0f && height > 0.0f);
  settings_.designSize = Size{width, height};
  // Must be cleared first: getVisibleSize returns a stored size as it is, and the old one would be
  // kept.
  settings_.visibleSize.reset();
  if (settings_.frameSize.width > 0.0f) settings_.visibleSize = getVisibleSize();
}

Size Director::getVisibleSize() const {
  if (settings_.visibleSize) return *settings_.visibleSize;
  const Size frame = settings_.frameSize;
  if (frame.width <= 0.0f) return settings_.designSize;
  return fixedWidthVisibleSize(settings_.designSize.width, frame, settings_.visibleAspectRange);
}

Viewport Director::getViewport() const {
  const Size visible = getVisibleSize();
  const Size frame = settings_.frameSize;
  return Viewport::fit(visible, frame.width > 0.0f ? frame : visible);
}

float Director::getPixelsPerPoint() const {
  return getViewport().getScale();
}

}  // namespace engine
