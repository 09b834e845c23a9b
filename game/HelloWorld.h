#pragma once

#include <string>

#include "common/Screen.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "level/ColorScheme.h"

class Ball;
class GameMap;
class GameMapLine;
class GameMapRing;
class MapReader;
class ShellSegment;

/// The game scene's one layer: the whole game while a map is played. It owns
/// the node tree (rings, lines, centre target, launcher, balls, HUD, overlays,
/// background), the play state, the touch and back-key handling and the
/// per-frame step that moves the balls.
///
/// W x H is the visible size in design points (W = 960); the field centre is
/// (W x 0.5, H - W x 0.5); `uiScale` = H / kDesignHeight scales the interface.
/// Angles of the geometry are radians counter-clockwise from +x; node rotations
/// are degrees clockwise. Every node is owned by the scene graph; the node
/// fields are plain references into this layer's subtree, null until built.
///
/// Units, one topic each: HelloWorld.cpp (creation steps, stage hooks, touches
/// and keys), HelloWorldFrame.cpp (the frame step), HelloWorldHostPolls.cpp
/// (banner and close polls), HelloWorldMapSwitch.cpp (map switch),
/// HelloWorldMap.cpp (map construction), HelloWorldBalls.cpp (ball feed and
/// flight), HelloWorldCollision.cpp (collision and hits: breakable, double,
/// deadly and colour segments), HelloWorldModes.cpp (centre hit, death,
/// expansion), HelloWorldStageFlow.cpp (stage cleared, game over, continue),
/// HelloWorldHud.cpp (HUD, start button, tutorial), HelloWorldColors.cpp
/// (scheme colours), HelloWorldParticles.cpp (shards, ball burst, shake),
/// HelloWorldPentagons.cpp (background pentagons), HelloWorldRating.cpp
/// (rating box), HelloWorldState.cpp (driver fields).
class HelloWorld : public engine::Layer {
public:
  // --- constants ---------------------------------------------------------------------
  /// The game scene's name (the driver's "scene").
  static constexpr const char* kSceneName = "game";
  /// Design height the interface is laid out for; `uiScale` = H / this.
  static constexpr float kDesignHeight = ::kDesignHeight;
  /// Every label's font.
  static constexpr const char* kFont = kGameFont;
  /// Node tags other units find nodes by.
  static constexpr int kStageClearedBandTag = 3123;    // in overlayNode
  static constexpr int kGameOverLabelTag = 5531;       // in gameOverBox
  static constexpr int kTutorialHolderTag = 3823;      // child of the layer
  static constexpr int kLeavingLineTag = 300;          // a line node falling away
  static constexpr int kMapBuildActionTag = 8312;      // the delayed map build
  static constexpr int kBurstFadeActionTag = 109;      // fade of a burst shard
  static constexpr int kTargetScaleActionTag = 4103;   // the centre target grows or shrinks
  static constexpr int kTutorialMoveActionTag = 4104;  // the tutorial holder rises or goes down
  static constexpr int kPauseOverlayZ = 1000000;       // "tap to continue", over the game-over box
  static constexpr int kFailFlashActionTag = 4105;     // the killer's two blinks
  /// The game-over box's reason line: why the attempt failed.
  static constexpr const char* kFailDeadlyShell = "deadly shell";         // a deadly segment was hit
  static constexpr const char* kFailWrongColour = "wrong colour";         // a colour ball met another colour
  static constexpr const char* kFailOuterRingFirst = "outer ring first";  // termination: an inner ring hit
  static constexpr const char* kFailBreakEveryRing =
      "break every ring first";                                     // termination: centre too early
  static constexpr const char* kFailNoBallsLeft = "no balls left";  // a colour map's column used up
  /// Action tags of a ring node's endless turn: in the sense it was built with
  /// (the turn that createMap and recalcShell start, `startRingTurning`), and
  /// reversed by a hit on a revert map. The sense of a ring is the tag of the
  /// turn it runs, so the node's own tag stays free for the ring index that an
  /// expansion scale hands to `recalcShell`, also when a revert hit comes
  /// during the scale; a rebuilt ring turns in its built sense again.
  static constexpr int kRingTurnTag = 4101;
  static constexpr int kRingReversedTurnTag = 4102;
  /// Ring segments are drawn in pieces of at most this arc length (points).
  static constexpr unsigned kArcStep = 12;
  /// The gap between two neighbouring ring segments (radians).
  static constexpr float kSegmentGap = 0.06f;

  // --- factory (HelloWorld.cpp) --------------------------------------------------
  /// A new plain scene named "game" holding a new game layer for the map
  /// selected in the level database. Autoreleased; null when the layer cannot
  /// be built.
  static engine::Scene* createScene();

  // --- shared helpers (HelloWorld.cpp) ------------------------------------------------
  /// The current map's scheme: `getShemeForLevel(selectedSubmap + 1)` of the
  /// level database.
  [[nodiscard]] static ColorScheme currentScheme();
  /// The field centre in the layer's space: (W x 0.5, H - W x 0.5).
  [[nodiscard]] static engine::Vec2 fieldCenter();

  // --- frame step (HelloWorldFrame.cpp) ---------------------------------------------
  /// The frame step: fires a requested shot, then moves every flying ball once.
  void ballListUpdater(float dt);

  // --- host polls (HelloWorldHostPolls.cpp) -------------------------------------------
  /// Every 0.75 s until answered: the launch height from the host's banner.
  void updateBannerHeight(float dt);
  /// Every 0.5 s: ends the program when the host asks to close.
  void updateCloseStatus(float dt);

  // --- map switch (HelloWorldMapSwitch.cpp) -------------------------------------------
  /// Switches to the map at global index `index` when it is not the one on
  /// screen or `force` is set: slides the title label, tears the rings down
  /// and builds the map 0.45 s later, raises the tutorial where due.
  void loadMap(int index, bool force);

  // --- map construction (HelloWorldMap.cpp) ----------------------------------------
  /// Builds map `maps`[index]: its rings into `rings` (always `mapNode`), its
  /// lines into `linesNode`, the launcher, the waiting balls and the markers;
  /// unlocks shooting when done. Nothing while the title state is shown.
  void createMap(int index, engine::Node* rings);
  /// A new line node for `line`, the `index`-th line of its map. Autoreleased.
  engine::Node* createLineNode(GameMapLine* line, int index);
  /// Draws one ring segment: the band from `radius` - shellWidth to `radius`
  /// over `arc` radians from `startAngle`, in pieces of at most `step` points
  /// of outer arc, as filled triangles in `color`.
  void getArcPoly(unsigned step, float radius, float arc, float startAngle, engine::DrawNode* drawNode,
                  engine::Color4F color);
  /// A ring segment's draw node (line width 2): its band by `getArcPoly` in
  /// the colour of `code`, and over it the code's marks while the player's
  /// colour patterns are on (ColourPatterns). Autoreleased.
  engine::DrawNode* createArcShape(int code, float radius, float arc, float startAngle);
  /// A line segment's draw node: the rectangle from (0, 0) to `size` in the
  /// colour of `code`, with the code's marks as above. Autoreleased.
  engine::DrawNode* createLineShape(int code, engine::Size size);
  /// The colour-patterns option changed: every segment is drawn anew with or
  /// without its marks, every waiting and flying ball takes or loses its symbol.
  void followPatternOption();
  /// Sends every line of `linesNode` not yet leaving (tag 300) down off the
  /// screen, the i-th child in 0.3 + i x 0.1 s, and tags it 300.
  void letLinesFall();
  /// Rebuilds ring node `ring` (whose tag holds its ring index) at its radius
  /// after an expansion scale, keeping its broken segments broken.
  void recalcShell(engine::Node* ring);

  // --- ball feed and flight (HelloWorldBalls.cpp) ----------------------------------
  /// The ball to fire, with one extra reference for the caller, or null.
  Ball* getNextBall();
  /// Fires one ball if play allows it.
  void shotBall();
  /// Advances `ball` by one frame of `dt` seconds; true when its flight ended
  /// (it is no longer in `ballsNode`).
  bool moveBall(engine::Node* ball, float dt);

  // --- collision and hits (HelloWorldCollision.cpp) ----------------------------------
  /// Ring test, then line test; true when a hit was resolved.
  bool checkCollisionR(Ball* ball);
  /// The line test; true when a line segment was hit.
  bool checkCollisionWithLineMode(Ball* ball);
  /// Resolves a hit of `ball` on `segment` of ring node `ring`, ring index `ringIndex`.
  void colided(ShellSegment* segment, Ball* ball, engine::Node* ring, int ringIndex);
  /// Replaces `ball` by 9 ball shards and removes it (HelloWorldParticles.cpp).
  void killBallAt(Ball* ball);

  // --- centre hit, death, expansion (HelloWorldModes.cpp) ----------------------------
  /// A ball reached the centre without a collision.
  void ballHitCenter(engine::Node* ball);
  /// Ends the attempt: rebuild after a continue, else the game-over box.
  void playerDie();
  /// A death for `reason` (one of kFail...): `killer` (the segment or the
  /// centre target; may be null) blinks twice, the game-over box's reason
  /// line says why, then `playerDie` (HelloWorldFailure.cpp).
  void dieBecause(const char* reason, engine::Node* killer);
  /// One expansion step of an expansion map.
  void nextExpandRing();

  // --- stage cleared, game over, continue (HelloWorldStageFlow.cpp) ------------------
  void stageCleared();
  /// The start button while a cleared map waits: starts the next map.
  void menuButtonPlayPressed();
  /// Slides the game-over box in (`show`) or out; nothing when already so.
  void setGameOver(bool show);
  /// "Continue": goes on with the current map.
  void gameOverButton1Pressed();
  /// "Restart": rebuilds the current map.
  void gameOverButton2Pressed();
  /// Ends a winning animation still running: its map is stored as done and
  /// counted for the rating rule, as the burst would have; nothing when none
  /// runs. Skip, back and every map switch call it, so a clear is recorded
  /// exactly once whatever the player presses while it animates.
  void settleClear();

  // --- HUD, start button, tutorial (HelloWorldHud.cpp) --------------------------------
  /// Back button and back key: to the title scene through a 0.5 s fade via black.
  void topMenuLeftPressed();
  /// Skip button: the next map of the mode list, or back to the title.
  void topMenuRightPressed();
  /// Raises the tutorial bands for the map on screen.
  void createTutText();

  // --- colours (HelloWorldColors.cpp) --------------------------------------------------
  /// Sets the renderer's clear colour for the map on screen.
  void updateClearColor();
  /// Repaints the scene for the current scheme.
  void updateAllColors();

  // --- shards and shake (HelloWorldParticles.cpp) ----------------------------------------
  /// The first hidden sprite of `particleBatch`, or null when all are in use.
  engine::Sprite* getNextAviableParticle();
  /// Starts one segment shard at `position` flying along `direction` in `color`.
  void spawnParticlesAt(engine::Vec2 position, engine::Vec2 direction, engine::Color3B color);
  /// One movement step of a bouncing burst shard; schedules the next itself.
  void updateParticlesMovement(engine::Node* shard);
  /// The stage-clear burst at the end of the winning animation `node` (the
  /// ball sprite resting in the middle): sound, 30 shards, shake, removal of
  /// `node`, then `stageCleared` on `currentScene`.
  void stageClearBurst(engine::Node* node);

  // --- rating box (HelloWorldRating.cpp) ----------------------------------------------------
  /// Counts a cleared map (`count` true) and shows the box on the rating numbers.
  void levelEndRatingBox(bool count);
  /// Builds the box into `ratingBox`.
  void createRatingBox();

  // --- background pentagons (HelloWorldPentagons.cpp) ----------------------------------
  /// (Re)starts the drift of background pentagon `pentagon`; its one child's
  /// position holds its velocity x 100.
  void update5Eck(engine::Node* pentagon);
  /// The reduced-motion option changed: the pentagons stop where they are, or
  /// drift on again.
  void followMotionOption();

  // --- pause that waits (HelloWorldPause.cpp) -------------------------------------------
  /// Back in the foreground: unless the scene leaves, shows its title or waits
  /// for a button anyway (game-over box, start button), the field stands
  /// still (its actions and schedules and the frame step) under "tap to
  /// continue" until a tap, Space or Enter (none shoots); the back key ends
  /// the pause and goes back as always.
  void pauseUntilTap();
  /// Takes the overlay away and lets the field run on; nothing when not paused.
  void resumeFromPause();

  // --- hooks (HelloWorld.cpp) ------------------------------------------------------------------
  /// Registers the back key and the touch listener.
  void onEnter() override;
  /// Unregisters both listeners.
  void onExit() override;
  /// Clears `currentScene` when it still names this layer.
  ~HelloWorld() override;

  // --- state -------------------------------------------------------------------------
  // The layer's state by topic (values before creation; creation sets them as
  // noted). Other units and the driver read these fields by name.

  // the stage and the map on screen
  float uiScale = 0.0f;         // H / kDesignHeight
  bool titleShown = false;      // title state shown (only while creation runs)
  engine::Vec2 titleCenterPos;  // centre target's place in the title state
  int mapIndex = -1;            // global index of the map on screen; -1 none
  bool mapFresh = false;        // a map was loaded and nothing shot on it yet
  bool mapReady = true;         // a built map is on screen
  int tutTextIndex = -1;        // map whose tutorial bands are built
  bool skipTutOnce = false;     // the next map load shows no tutorial

  // the built map's rules
  bool isTermination = false;  // the built map's FlagTermination
  bool isRevert = false;       // FlagRevert
  bool isExpansion = false;    // FlagExpansion
  bool isGoRound = false;      // FlagGoRound
  bool isColor = false;        // FlagColor
  int expandedRings = 0;       // expansion steps taken on this map

  // play and input
  bool inputLocked = true;       // shooting refused
  bool touchDown = false;        // a touch is held
  bool shotRequested = false;    // the next frame step fires a shot
  bool ballInFlight = false;     // the go-round ball is out
  int launchHeight = 0;          // y of the plain balls' launch point
  bool continueUsed = false;     // continue taken on this map
  bool continuePending = false;  // continue taken, no shot since: back key ignored
  bool gameOverShown = false;    // the game-over box is up
  bool leaving = false;          // back taken: on the way to the title, play stands still
  bool paused = false;           // "tap to continue" is up: the field stands still
  std::string failReason;        // why the last attempt failed; "" once play goes on or a map is built
  engine::RefPtr<engine::Node> failKiller;  // what killed last (it blinks), or null
  engine::Node* winningBall = nullptr;      // the winning animation's sprite while it runs
  engine::EventListenerTouchOneByOne* touchListener = nullptr;  // registered while on stage
  engine::EventListenerKeyboard* keyListener = nullptr;         // registered while on stage

  // the field's nodes
  engine::Node* mapNode = nullptr;                   // ring nodes, child i = ring i (z 0)
  engine::Node* linesNode = nullptr;                 // line nodes (z 2)
  engine::Sprite* centerSprite = nullptr;            // the centre target (z 2)
  engine::Sprite* terminationMarker = nullptr;       // "terminationMode.png" (z 3)
  engine::Sprite* revertMarker = nullptr;            // "revertIcon.png" (z 4), shown on revert maps
  engine::Label* expandCounterLabel = nullptr;       // centre hits still needed (expansion)
  engine::Node* launcherPivot = nullptr;             // turns the launcher on go-round maps (z 2)
  engine::Node* launcherArm = nullptr;               // child of launcherPivot
  engine::Node* ballQueueNode = nullptr;             // waiting balls; child of launcherArm
  engine::Node* ballsNode = nullptr;                 // balls in flight (z 3)
  engine::Node* shardsNode = nullptr;                // ball and burst shards (z 2)
  engine::SpriteBatchNode* particleBatch = nullptr;  // segment shard pool (z 1)
  engine::Node* pentagonsNode = nullptr;             // 22 background pentagons (z 0), drawn before all

  // HUD and overlays
  engine::Node* hudNode = nullptr;             // at (0, H), z 50
  engine::Label* mapTitleLabel = nullptr;      // mode word and map number in the HUD
  engine::MenuItem* backButton = nullptr;      // HUD back
  engine::MenuItem* skipButton = nullptr;      // HUD skip
  engine::MenuItem* titleStartItem = nullptr;  // start button on the centre target
  engine::Node* overlayNode = nullptr;         // stage-cleared band (z 99)
  engine::LayerColor* gameOverBox = nullptr;   // z 999999
  engine::Menu* gameOverMenu = nullptr;        // continue and restart
  engine::Label* continueLabel = nullptr;      // text of the continue button
  engine::Node* ratingBox = nullptr;           // the rating box's root, or null
  engine::Label* failReasonLabel = nullptr;    // the reason line under "GAME OVER"
  engine::Size failReasonRoom;                 // the room it fits into: 90 % of W and of the gap
  engine::LayerColor* pauseOverlay = nullptr;  // "tap to continue" while paused (z kPauseOverlayZ)
  engine::EventListenerTouchOneByOne* pauseListener = nullptr;  // the overlay's, while paused

protected:
  HelloWorld() = default;
  /// The creation steps; fails when the layer base or the centre target cannot be made.
  bool init() override;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);

private:
  // --- creation steps and the builders they call (HelloWorld.cpp unless noted) ---
  void resetPlayState();          // the play flags before anything is built
  void createHudNode();           // hudNode with the HUD menu and the map's title label
  bool createPlayfield();         // the field's nodes; false without the centre target's frames
  void createHud();               // back and skip in the HUD menu of hudNode (HelloWorldHud.cpp)
  void createTitleState();        // start item, tutorial holder, opening places (HelloWorldHud.cpp)
  void createStageClearedBand();  // the band in overlayNode (HelloWorldStageFlow.cpp)
  void createGameOverBox();       // gameOverBox, continueLabel, gameOverMenu (HelloWorldStageFlow.cpp)
  void createParticlePool();      // particleBatch with its 100 shards (HelloWorldParticles.cpp)
  void startHostPolls();          // schedules the two polls (HelloWorldHostPolls.cpp)
  void startFrameStep();          // schedules ballListUpdater every frame (HelloWorldFrame.cpp)
  void createExpandCounter();     // expandCounterLabel on the centre target, hidden
  void createBallQueue();         // ballQueueNode on launcherArm
  /// switchToPlay, the selected map, its colours, the pentagons and the host's report.
  void startFirstMap(const MapReader& reader);
  void switchToPlay(engine::Vec2 center);
  void createPentagons();  // (HelloWorldPentagons.cpp)

  // --- why the attempt failed (HelloWorldFailure.cpp) ------------------------------------
  /// `failReasonLabel` in the game-over box, empty, centred in the room
  /// between the buttons' tops and the "GAME OVER" label.
  void createFailReasonLabel(float buttonHeight, float titleHeight);
  /// Shows `reason` on the label, shrunk as a whole to `failReasonRoom` when
  /// it is wider or taller (fitToBox), readable on the box's colour.
  void showFailReason(const std::string& reason);
  void blinkTwice(engine::Node* node);

  // --- pause (HelloWorldPause.cpp) ------------------------------------------------------
  [[nodiscard]] bool waitsForAButton() const;  // the game-over box or the start button is up
  void removePauseListener();
  /// Pauses (or resumes) the actions and schedules of the layer's subtree
  /// but the overlay; the layer's own schedules (the host polls) go on.
  void freezeField(bool freeze);

  // --- input (HelloWorld.cpp) -----------------------------------------------------------
  bool touchBegan(const engine::Touch& touch);
  void keyReleased(engine::KeyCode key);

  // --- map switch and construction (HelloWorldMapSwitch.cpp, HelloWorldMap.cpp) --------
  /// Ends what the map on screen had going: a winning animation (settled),
  /// flying balls, the game-over box, a pending continue.
  void endPlayOfOldMap();
  void placeLauncher(const GameMap& map);
  void addWaitingBalls(const GameMap& map);
  /// The termination marker grows to its ring on termination maps.
  void showMarkers(int ringCount);
  /// A ring node (tag 0) of `ring`'s segments at `radius`; only the indices
  /// that `survivors` still has a child tagged with, when it is given.
  engine::Node* createRingNode(const GameMapRing& ring, float radius, const engine::Node* survivors);
  void addArcSegment(engine::Node* ringNode, int index, int code, float radius, float arc, float startAngle);
  /// `ringNode` turns forever by `speed` x 360 degrees every shellSpeed
  /// seconds; the turn carries kRingTurnTag.
  static void startRingTurning(engine::Node* ringNode, float speed);
  /// Clears inputLocked after `seconds` (0: at the next frame); a new call replaces it.
  void unlockInputAfter(float seconds);

  // --- ball feed, collision and hits, centre hit and expansion (HelloWorldBalls.cpp,
  //     HelloWorldCollision.cpp, HelloWorldModes.cpp) ----------------------------------
  /// The position of `node` in world (screen) space: its parent's transform applied.
  [[nodiscard]] static engine::Vec2 worldPositionOf(const engine::Node* node);
  void closeUpBallColumn(float ballHeight);  // the colour column moves up one place
  /// A colour map in play with its column used up, no ball flying and no clear
  /// under way: nothing can be fired any more, the attempt is lost.
  [[nodiscard]] bool columnSpent() const;
  void lowerTutorial();  // the tutorial holder slides below the screen
  /// One frame's step of `t` seconds at cy / ballSpeed points a second, true
  /// when it reached or passed the centre: straight at it (go-round) or
  /// straight up, an overshoot mirrored below the centre's height.
  bool flyAtCentre(Ball* ball, float t) const;
  bool riseToCentre(Ball* ball, float t) const;
  /// Puts the go-round `ball` back on the launcher and lets it fly in; after a
  /// segment hit the next shot is allowed at 70 % of the way, after a centre
  /// hit (`fromCentre`) when it arrives.
  void returnBallToLauncher(Ball* ball, bool fromCentre);
  /// A new ball in the current scheme's ball colour waiting at the go-round
  /// launcher (`ballQueueNode`'s origin).
  void putBallOnLauncher();
  bool hitRing(Ball* ball);  // the ring test; resolves the first hit
  /// A line hit: the ball bursts, a deadly segment kills, any other breaks.
  /// `topLeft` is the top-left corner of the segment's hit box (screen space).
  void breakLineSegment(ShellSegment* segment, Ball* ball, engine::Vec2 topLeft);
  void shatterSegment(const ShellSegment& segment, const engine::Node& ring);  // shards along its pitch
  void weakenSegment(ShellSegment* segment);  // a double segment hit once: code 0, redrawn
  /// Termination maps: removes `ring` when only deadly segments are left and
  /// shrinks the marker to the next ring; true when it was removed.
  bool clearTerminationRing(engine::Node* ring, int ringIndex);
  void reverseRing(engine::Node* ring, int ringIndex);  // revert maps
  [[nodiscard]] int centreColorNeeded() const;          // colour code the centre wants; -1 none
  void showBallInMiddle(const Ball& ball);              // the winning animation, ending in the burst
  void flashRed();                                      // the death flash
  void expandRing(engine::Node* ring, int ringIndex);   // one ring's part of an expansion step
  void rebuildPushedRing(engine::Node* ring);  // recalcShell, unless the ring is leaving with its map

  // --- stage flow, start button, HUD (HelloWorldStageFlow.cpp, HelloWorldHud.cpp) -----
  /// The whole part of `size` x `uiScale`: the point size of an interface font.
  [[nodiscard]] float interfaceFontSize(int size) const;
  /// The "STAGE CLEARED" band (tag 3123 in `overlayNode`).
  [[nodiscard]] engine::Node* stageClearedBand() const;
  /// After 0.2 s the band scales in 0.5 s (eased back-in) to (1, `scaleY`):
  /// 1 opens it, 0 closes it to a flat line.
  void moveStageClearedBand(float scaleY);
  /// Stores the map on screen as done and counts it for the rating rule.
  void recordClear();
  /// The centre target scales to `scale` in 0.5 s (eased back-in-out), in
  /// place of a scale still running; its other actions go on.
  void scaleCentreTarget(float scale);
  /// Enables `titleStartItem`; it and the centre target grow to full size in 0.5 s.
  void showStartButton();
  /// Disables `titleStartItem`; it shrinks to 0 and the centre target to its
  /// play size 0.421875 in 0.5 s.
  void hideStartButton();
  /// A HUD button: "buttonHUD.png" as both images in the `button` colour,
  /// with `iconFrame` at its centre (z 1); `pressed` runs on activation.
  [[nodiscard]] engine::MenuItem* createHudButton(const char* iconFrame, void (HelloWorld::*pressed)());
  /// Runs `move` on the tutorial holder in place of a rise or descent still running.
  static void moveTutorial(engine::Node* holder, engine::Action* move);
  /// The width the HUD title may take, centred on the screen: the space
  /// between the back button (in its play place) and the skip button, less
  /// a text margin at each side.
  [[nodiscard]] float hudTitleRoom() const;
  /// A word of a tutorial band in its own colour.
  struct TutWord {
    const char* text;
    engine::Color3B color;
  };
  /// One tutorial band: a `button`-coloured layer W wide and its first word's
  /// height + 4 high, its words in one centred row.
  [[nodiscard]] engine::LayerColor* createTutBand(std::initializer_list<TutWord> words) const;
};

/// The game layer created last; cleared when it is destroyed. Not owned.
extern HelloWorld* currentScene;
