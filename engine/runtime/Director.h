#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Scene.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

/// The process-wide director: the running scene, the frame loop, and the
/// design resolution. Owns the scheduler, the action manager and the event
/// dispatcher.
///
/// One frame (`mainLoopStep`), after the caller has dispatched that frame's
/// input:
/// 1. the scheduler (timers and per-frame updates) with dt;
/// 2. the action manager with dt;
/// 3. a pending scene change takes effect (a replace at once, or the step of a
///    fade in progress);
/// 4. the running scene is drawn through the renderer, then the fade's
///    overlay (when a renderer is set and drawing is enabled);
/// 5. the autorelease pool is drained.
///
/// Design resolution, fixed-width policy: the visible size is the design
/// width wide and design width x frame height / frame width high, that aspect
/// clamped into the visible aspect range (default: any); the visible origin
/// is (0, 0). The visible size is fixed when the design resolution is set,
/// from the frame size then: a later frame size (a resized window) only moves
/// and scales the viewport, the largest rectangle of the visible size's aspect
/// centred in the frame, so no scene has to be laid out again.
class Director {
public:
  static Director& getInstance();

  /// Back to a fresh director (for tests): the scenes leave the stage and are
  /// released; every schedule, action and listener is removed; settings return
  /// to their defaults; the autorelease pool is drained.
  void reset();

  // --- scenes ----------------------------------------------------------------
  /// Makes `scene` (retained) the first running scene; it enters the stage at
  /// once. There must be no running scene yet.
  void runWithScene(Scene* scene);
  /// Replaces the running scene (`scene` retained) without a transition, in
  /// this frame's scene-change step (the next frame's when called between
  /// frames): the old scene leaves the stage, is cleaned up and released, then
  /// the new one enters.
  void replaceScene(Scene* scene);
  /// Replaces the running scene through a fade via `color` lasting `duration`
  /// seconds: the old scene fades out over the first half, the new one in over
  /// the second; at the middle the old scene leaves the stage and the new one
  /// enters it. Input is ignored meanwhile. The fade's clock starts with the
  /// frame of the request (the next frame for a request between frames).
  /// A replace requested while a fade runs waits for the fade's end; of
  /// several such requests the last wins.
  void replaceScene(Scene* scene, float duration, Color3B color);
  [[nodiscard]] Scene* getRunningScene() const { return runningScene_.get(); }
  /// True while a fade runs.
  [[nodiscard]] bool isInTransition() const;
  /// The fade's overlay, drawn over the whole screen after the scene: its
  /// colour with alpha = its opacity. Empty when no fade runs.
  [[nodiscard]] std::optional<Color4B> getTransitionOverlay() const;

  // --- frame loop ------------------------------------------------------------
  /// Runs one frame of `dt` seconds (see the class comment). Does nothing while
  /// the animation is stopped or after `end`.
  void mainLoopStep(float dt);
  /// Ends the main loop: `isEnded` turns true at once; the frame in progress
  /// (or, when called between frames, the next step) takes the running scene
  /// off the stage and releases it instead of drawing; later steps do nothing.
  void end();
  [[nodiscard]] bool isEnded() const { return ended_; }
  /// A stopped frame loop runs no frames (the app is in the background).
  void stopAnimation() { settings_.animating = false; }
  void startAnimation() { settings_.animating = true; }
  [[nodiscard]] bool isAnimating() const { return settings_.animating; }
  /// Seconds per frame the loop aims at; default 1/60.
  void setAnimationInterval(float seconds);
  [[nodiscard]] float getAnimationInterval() const { return settings_.animationInterval; }
  /// Frames run so far and their summed dt (seconds).
  [[nodiscard]] std::uint64_t getTotalFrames() const { return totalFrames_; }
  [[nodiscard]] double getTotalTime() const { return totalTime_; }

  // --- drawing ---------------------------------------------------------------
  /// Where frames are drawn; not owned; nullptr draws nothing (unit tests).
  void setRenderer(Renderer* renderer) { settings_.renderer = renderer; }
  [[nodiscard]] Renderer* getRenderer() const { return settings_.renderer; }
  /// When off, frames skip their drawing step (headless runs draw only the
  /// frames they take screenshots of). Default on.
  void setDrawingEnabled(bool enabled) { settings_.drawingEnabled = enabled; }
  [[nodiscard]] bool isDrawingEnabled() const { return settings_.drawingEnabled; }
  /// Draws the running scene and the fade overlay now, framed by the
  /// renderer's beginFrame/endFrame. Needs a renderer.
  void drawFrame();
  /// Fills the screen where nothing is drawn; default opaque black.
  void setClearColor(Color4F color) { settings_.clearColor = color; }
  [[nodiscard]] Color4F getClearColor() const { return settings_.clearColor; }
  /// Frame-rate statistics display (kept as a flag; nothing draws it).
  void setDisplayStats(bool display) { settings_.displayStats = display; }
  [[nodiscard]] bool isDisplayStats() const { return settings_.displayStats; }

  // --- design resolution -----------------------------------------------------
  /// The screen (window drawable or offscreen surface) size in pixels; may
  /// change at any time (see the class comment).
  void setFrameSize(Size pixels);
  [[nodiscard]] Size getFrameSize() const { return settings_.frameSize; }
  /// The height-per-width ratios the visible size may take; set it before the
  /// design resolution. Default: any.
  void setVisibleAspectRange(AspectRange range) { settings_.visibleAspectRange = range; }
  [[nodiscard]] AspectRange getVisibleAspectRange() const { return settings_.visibleAspectRange; }
  /// The design size in points; only its width matters to the fixed-width
  /// policy. Default 960 x 1706. Fixes the visible size from the frame size
  /// set by then (without one it goes on following the frame size).
  void setDesignResolutionSize(float width, float height);
  [[nodiscard]] Size getDesignResolutionSize() const { return settings_.designSize; }
  /// The visible size fixed by `setDesignResolutionSize` (see the class
  /// comment); before that call it follows the frame size by the same rule;
  /// the design size itself while no frame size is set.
  [[nodiscard]] Size getVisibleSize() const;
  /// Always (0, 0) under the fixed-width policy.
  [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
  /// Where the visible area shows in the frame (pixels, y down); the whole
  /// visible area at 1 pixel a point while no frame size is set. Window
  /// pixels map to design points through it.
  [[nodiscard]] Viewport getViewport() const;
  /// Pixels per design point: the viewport's scale.
  [[nodiscard]] float getPixelsPerPoint() const;

  // --- services --------------------------------------------------------------
  [[nodiscard]] Scheduler& getScheduler() const { return *scheduler_; }
  [[nodiscard]] ActionManager& getActionManager() const { return *actionManager_; }
  [[nodiscard]] EventDispatcher& getEventDispatcher() const { return *eventDispatcher_; }

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

private:
  struct SceneRequest {
    RefPtr<Scene> scene;
    float duration = 0.0f;  // seconds; 0 = at once
    Color3B color;
  };
  struct Settings {
    Renderer* renderer = nullptr;  // not owned
    bool drawingEnabled = true;
    Color4F clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool displayStats = false;
    bool animating = true;
    float animationInterval = 1.0f / 60.0f;  // seconds
    Size frameSize;                          // pixels; (0, 0) until set
    Size designSize{960.0f, 1706.0f};        // points
    AspectRange visibleAspectRange;          // height per width
    std::optional<Size> visibleSize;         // points; fixed by setDesignResolutionSize
  };
  struct Fade {
    RefPtr<Scene> incoming;  // null once it has entered
    float duration = 0.0f;   // seconds
    double elapsed = 0.0;    // seconds
    Color3B color;
  };

  Director();
  ~Director();

  void applySceneChange(float dt);
  void startFade(SceneRequest request);
  void stepFade(float dt);
  void finishFrame();
  /// The old scene leaves the stage, is cleaned up and released; `scene`
  /// becomes the running scene and enters.
  void swapRunningScene(RefPtr<Scene> scene);
  void purgeScenes();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<EventDispatcher> eventDispatcher_;

  RefPtr<Scene> runningScene_;
  std::optional<SceneRequest> pendingRequest_;  // waits for the scene-change step
  std::optional<Fade> fade_;                    // the fade in progress

  Settings settings_;  // `reset` restores the defaults
  bool ended_ = false;
  std::uint64_t totalFrames_ = 0;
  double totalTime_ = 0.0;  // seconds
};

}  // namespace engine
