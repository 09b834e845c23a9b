#pragma once

#include "engine/scene/Scene.h"

/// The boot scene: shows "Loading..." while the shared resources wait to be
/// loaded, then loads them and hands over to the title scene. A plain scene
/// with no state of its own; its one child is the loading label.
///
/// The launch sequence runs on it an endless poll (wait `kPollInterval`, then
/// `checkNetState`); the first `checkNetState` ends the poll and schedules
/// `callRealGame` `kHandOverDelay` later, about 0.6 s after launch.
class HelperScene : public engine::Scene {
public:
  /// Seconds between the polls of the launch sequence.
  static constexpr float kPollInterval = 0.1f;
  /// Seconds from `checkNetState` to `callRealGame`.
  static constexpr float kHandOverDelay = 0.5f;
  /// The boot scene's name (the driver's "scene").
  static constexpr const char* kSceneName = "boot";

  /// A new boot scene, named "boot". Autoreleased.
  static HelperScene* create();

  /// Ends the poll (stops every action of this scene) and schedules the
  /// hand-over.
  void checkNetState();
  /// Reads the level database and runs its progress migration, preloads the
  /// click, sets the clear colour, loads the three sprite sheets and replaces
  /// this scene with the title scene. Without a readable level file the game
  /// cannot run: the start-up fails (`AppDelegate::failStart`).
  void callRealGame();

  /// How often `checkNetState` and `callRealGame` have run in this process
  /// (the driver shows them).
  [[nodiscard]] static int getCheckNetStateRuns();
  [[nodiscard]] static int getCallRealGameRuns();
  /// Registers the driver's state fields of the boot scene.
  static void registerSceneFields();

protected:
  HelperScene() = default;
  bool init() override;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);
};
