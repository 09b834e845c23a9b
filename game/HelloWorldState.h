#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class HelloWorld;

/// What the game scene shows and holds at one moment, for the headless
/// driver's `state` line (written by app/GameSceneFields.cpp) and for tests.
/// Angles are radians, rotations degrees clockwise, positions design points
/// in the layer's space.
struct HelloWorldState {
  struct Segment {
    int index;  // the segment's tag: its place in its ring
    int code;
    float startAngle;
    float arcPitch;
    float radius;
  };
  struct Ring {
    float rotation;
    float scale;
    int tag;
    std::vector<Segment> segments;
  };
  struct Line {
    int tag;  // the whole part of its segment width; 300 while leaving
    int segments;
  };
  struct FlyingBall {
    engine::Vec2 position;
    int colorCode;
  };
  struct Tutorial {
    float y;                         // the holder's y
    std::vector<std::string> bands;  // each band's words, joined
  };
  struct GameOver {
    bool visible;
    float y;
    bool menuEnabled;
    std::string continueText;
  };

  int mapIndex = -1;
  int selectedSubmap = 0;
  int selectedCategory = 0;
  bool isTermination = false;
  bool isRevert = false;
  bool isExpansion = false;
  bool isGoRound = false;
  bool isColor = false;
  bool inputLocked = false;
  bool mapReady = false;
  bool mapFresh = false;
  bool titleShown = false;
  bool gameOverShown = false;
  bool paused = false;     // "tap to continue" is up
  std::string failReason;  // why the last attempt failed; "" for none
  std::string failFlash;   // what blinks for it: "segment", "centre", or "" when nothing does
  bool continueUsed = false;
  bool continuePending = false;
  bool ballInFlight = false;
  int launchHeight = 0;
  int expandedRings = 0;
  std::vector<Ring> rings;  // child order of mapNode: ring i is entry i
  std::vector<Line> lines;  // child order of linesNode
  std::vector<FlyingBall> balls;
  std::vector<FlyingBall> waitingBalls;  // child order of ballQueueNode, the next to fly first
  int ballQueue = 0;                     // waiting balls
  float shellWidth = 0.0f;               // the ring thickness (points)
  std::string mapTitle;
  std::optional<Tutorial> tutorial;         // none without the holder
  std::optional<float> stageClearedScaleY;  // none without the band
  std::optional<GameOver> gameOver;         // none without the box
  std::optional<bool> ratingBox;            // none while there is no box; else whether it shows
  int shards = 0;                           // ball and burst shards
  int poolInUse = 0;                        // segment shards of the pool in flight
};

/// The state of `game` now.
[[nodiscard]] HelloWorldState captureState(const HelloWorld& game);
