/*
 * Checks when and in what order the scheduler runs its callbacks, using frame times supplied by
 * the tests instead of a clock. An entry belongs to a target, known by its address; timers also
 * carry a string key, while per-frame updates carry a priority. Tests schedule entries, advance
 * time by calling update repeatedly, then compare counters or a log. Several callbacks change the
 * schedule while an update is running, which pins down how the scheduler treats its entries in
 * mid-walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Scheduler.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds

class SchedulerTest : public ::testing::Test {
protected:
  void runFrames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) scheduler.update(dt);
  }

  Scheduler scheduler;
  // Both hold 0, but as separate members they have different addresses, and that is what tells the
  // targets apart.
  const int targetA = 0;  // addresses as targets
  const int targetB = 0;
  std::vector<std::string> log;
};

// The inputs of one timer and the number of firings expected after the given frames. The repeat
// count excludes the first firing, so 2 means three firings.
struct TimerCase {
  const char* name;
  float interval;  // seconds
  unsigned repeat;
  float delay;  // seconds
  int frames;
  float dt;  // seconds
  int expectedFirings;
};

// 600 frames of 1/60 s make 10 s: an interval of 0.75 s fits 13 times. With a delay of 1 s and an
// interval of 0.5 s the firings fall at 1.0, 1.5 and so on up to 10.0, which makes 19. An interval
// shorter than a frame can fire several times in one update, but an interval of 0 fires exactly
// once per update, however long the frame.
TEST_F(SchedulerTest, TimersFireOncePerDueTimeWithoutDrift) {
  const TimerCase cases[] = {
      {"0.5 s for 600 frames of 1/60 s", 0.5f, Scheduler::kRepeatForever, 0.0f, 600, kFrame, 20},
      {"0.75 s for 600 frames of 1/60 s", 0.75f, Scheduler::kRepeatForever, 0.0f, 600, kFrame, 13},
      {"every frame", 0.0f, Scheduler::kRepeatForever, 0.0f, 37, kFrame, 37},
      {"every frame, even with long frames", 0.0f, Scheduler::kRepeatForever, 0.0f, 10, 0.5f, 10},
      {"shorter than a frame: each due time fires", 0.01f, Scheduler::kRepeatForever, 0.0f, 60, kFrame, 100},
      {"one second of delay, then every 0.5 s", 0.5f, Scheduler::kRepeatForever, 1.0f, 600, kFrame, 19},
      {"two repeats: three firings", 0.5f, 2, 0.0f, 600, kFrame, 3},
      {"no repeat: one firing", 0.1f, 0, 0.0f, 600, kFrame, 1},
      {"not due yet", 0.5f, Scheduler::kRepeatForever, 0.0f, 29, kFrame, 0},
      {"due on the frame that reaches it", 0.5f, Scheduler::kRepeatForever, 0.0f, 30, kFrame, 1},
      {"a 1/30 s frame time", 0.1f, Scheduler::kRepeatForever, 0.0f, 300, 1.0f / 30.0f, 100},
      {"a 0.7 s frame time", 0.7f, Scheduler::kRepeatForever, 0.0f, 100, 0.7f, 100},
      // 3 x 0.1f falls short of 0.3f by a few 1e-9 s: rounding must not cost a frame.
      {"0.3 s in frames of 0.1 s, first firing", 0.3f, Scheduler::kRepeatForever, 0.0f, 3, 0.1f, 1},
      {"0.3 s in frames of 0.1 s", 0.3f, Scheduler::kRepeatForever, 0.0f, 30, 0.1f, 10},
  };
  for (const TimerCase& c : cases) {
    // A new scheduler per row, because the rows share the same target and key.
    Scheduler fresh;
    int firings = 0;
    fresh.schedule(
        &targetA, "t", [&firings](float) { ++firings; }, c.interval, c.repeat, c.delay, false);
    for (int i = 0; i < c.frames; ++i) fresh.update(c.dt);
    EXPECT_EQ(firings, c.expectedFirings) << c.name;
  }
}

// A delay takes the place of the first interval and isn't added to it. The delayed timer fires at
// 0.25 s and at 0.75 s, so it receives 0.25 and then 0.5. The tolerances absorb the rounding of
// summed frame times.
TEST_F(SchedulerTest, CallBacksReceiveTheTimeSinceTheirLastFiring) {
  std::vector<float> delayed;
  std::vector<float> everyFrame;
  scheduler.schedule(
      &targetA, "delayed", [&](float dt) { delayed.push_back(dt); }, 0.5f, 1, 0.25f, false);
  scheduler.schedule(
      &targetA, "frame", [&](float dt) { everyFrame.push_back(dt); }, 0.0f, 1, 0.0f, false);
  runFrames(60);
  ASSERT_EQ(delayed.size(), 2u);
  EXPECT_NEAR(delayed[0], 0.25f, 1e-5f);
  EXPECT_NEAR(delayed[1], 0.5f, 1e-5f);
  ASSERT_EQ(everyFrame.size(), 2u);
  EXPECT_NEAR(everyFrame[0], kFrame, 1e-6f);
  EXPECT_NEAR(everyFrame[1], kFrame, 1e-6f);
}

TEST_F(SchedulerTest, AOneShotFiresOnceAndIsGone) {
  int firings = 0;
  scheduler.scheduleOnce(
      &targetA, "once", [&firings](float) { ++firings; }, 0.0f, false);
  EXPECT_TRUE(scheduler.isScheduled(&targetA, "once"));
  runFrames(1);
  EXPECT_EQ(firings, 1) << "delay 0: the next update";
  // The entry is dropped after its firing, without an explicit unschedule.
  EXPECT_FALSE(scheduler.isScheduled(&targetA, "once"));
  runFrames(100);
  EXPECT_EQ(firings, 1);

  scheduler.scheduleOnce(
      &targetA, "later", [&firings](float) { ++firings; }, 0.5f, false);
  // 29 frames reach about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
  runFrames(29);
  EXPECT_EQ(firings, 1);
  runFrames(1);
  EXPECT_EQ(firings, 2);
}

TEST_F(SchedulerTest, ATimerCanUnscheduleItselfInsideItsCallBack) {
  int firings = 0;
  scheduler.schedule(
      &targetA, "shake",
      [&](float) {
        // The third call removes the entry whose callback is still running; the other seven frames
        // must stay silent.
        if (++firings == 3) scheduler.unschedule(&targetA, "shake");
      },
      0.0f, Scheduler::kRepeatForever, 0.0f, false);
  runFrames(10);
  EXPECT_EQ(firings, 3);
  EXPECT_FALSE(scheduler.isScheduled(&targetA, "shake"));
}

// The removed entry sits between two others, so a walk that lost its place would miss "third".
// Both later entries share a target, which shows that only the named key is removed. In the second
// frame "second" is already gone, and unscheduling it again must change nothing.
TEST_F(SchedulerTest, AnEntryRemovedDuringAnUpdateIsNotCalledAndNoOtherIsSkipped) {
  scheduler.schedule(
      &targetA, "first",
      [&](float) {
        log.push_back("first");
        scheduler.unschedule(&targetB, "second");
      },
      0.0f, Scheduler::kRepeatForever, 0.0f, false);
  scheduler.schedule(
      &targetB, "second", [&](float) { log.push_back("second"); }, 0.0f, Scheduler::kRepeatForever, 0.0f,
      false);
  scheduler.schedule(
      &targetB, "third", [&](float) { log.push_back("third"); }, 0.0f, Scheduler::kRepeatForever, 0.0f,
      false);
  runFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "first", "third"}));
}

// Entries added in mid-update wait for the next one, even with an interval of 0. There the update
// runs ahead of the timer although it was scheduled after it.
TEST_F(SchedulerTest, AnEntryAddedDuringAnUpdateStartsInTheNextUpdate) {
  scheduler.scheduleOnce(
      &targetA, "adder",
      [&](float) {
        log.push_back("adder");
        scheduler.schedule(
            &targetB, "added", [&](float) { log.push_back("added"); }, 0.0f, 0, 0.0f, false);
        scheduler.scheduleUpdate(&targetB, 0, false, [&](float) { log.push_back("update"); });
      },
      0.0f, false);
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "update", "added"}));
}

// The first timer fires on frame 30, at 0.5 s, and puts a per-frame timer under its own key. The
// replacement starts on the next frame, so 35 frames give one slow and five fast calls.
TEST_F(SchedulerTest, ReschedulingAKeyFromItsOwnCallBackReplacesIt) {
  int slow = 0;
  int fast = 0;
  scheduler.schedule(
      &targetA, "poll",
      [&](float) {
        ++slow;
        scheduler.schedule(
            &targetA, "poll", [&](float) { ++fast; }, 0.0f, Scheduler::kRepeatForever, 0.0f, false);
      },
      0.5f, Scheduler::kRepeatForever, 0.0f, false);
  runFrames(30 + 5);
  EXPECT_EQ(slow, 1);
  EXPECT_EQ(fast, 5);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
  // Four elements give four distinct addresses, one target for each update.
  const int targets[4] = {};
  const std::pair<int, const char*> scheduled[] = {{5, "p5"}, {-1, "m1a"}, {0, "z"}, {-1, "m1b"}};
  // Scheduled first to show that arrival doesn't put a timer ahead of the updates, not even ahead
  // of priority 5.
  scheduler.schedule(
      &targetA, "timer", [&](float) { log.push_back("timer"); }, 0.0f, 0, 0.0f, false);
  for (int i = 0; i < 4; ++i) {
    const char* name = scheduled[i].second;
    scheduler.scheduleUpdate(&targets[i], scheduled[i].first, false,
                             [this, name](float) { log.push_back(name); });
  }
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"m1a", "m1b", "z", "p5", "timer"}));
}

// Paused frames don't count towards the interval, and progress made before the pause is kept. 20
// frames before it and 10 after it add up to the 30 that 0.5 s needs; the 100 in between would
// have gone far past it.
TEST_F(SchedulerTest, APausedTargetsTimeStandsStill) {
  int firings = 0;
  int updates = 0;
  scheduler.schedule(
      &targetA, "t", [&firings](float) { ++firings; }, 0.5f, Scheduler::kRepeatForever, 0.0f, false);
  scheduler.scheduleUpdate(&targetA, 0, false, [&updates](float) { ++updates; });
  runFrames(20);
  scheduler.pauseTarget(&targetA);
  runFrames(100);
  EXPECT_EQ(firings, 0);
  EXPECT_EQ(updates, 20);
  scheduler.resumeTarget(&targetA);
  runFrames(9);
  EXPECT_EQ(firings, 0);
  runFrames(1);
  EXPECT_EQ(firings, 1) << "30 running frames";
}

TEST_F(SchedulerTest, EntriesScheduledPausedWaitForResume) {
  int firings = 0;
  // The final argument starts the entry paused. The five frames before the resume are not made up
  // later, so the count ends at 5 and not 10.
  scheduler.schedule(
      &targetA, "t", [&firings](float) { ++firings; }, 0.0f, Scheduler::kRepeatForever, 0.0f, true);
  runFrames(5);
  EXPECT_EQ(firings, 0);
  scheduler.resumeTarget(&targetA);
  runFrames(5);
  EXPECT_EQ(firings, 5);
}

// The counter for the first target covers both its timer and its update, so 0 proves that both
// kinds went. The two timers share the key "t", which is unique only within a target.
TEST_F(SchedulerTest, UnschedulingAllOfOneTargetLeavesTheOthers) {
  int a = 0;
  int b = 0;
  scheduler.schedule(
      &targetA, "t", [&a](float) { ++a; }, 0.0f, Scheduler::kRepeatForever, 0.0f, false);
  scheduler.scheduleUpdate(&targetA, 0, false, [&a](float) { ++a; });
  scheduler.schedule(
      &targetB, "t", [&b](float) { ++b; }, 0.0f, Scheduler::kRepeatForever, 0.0f, false);
  scheduler.unscheduleAllForTarget(&targetA);
  runFrames(3);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(scheduler.isUpdateScheduled(&targetA));
  EXPECT_TRUE(scheduler.isScheduled(&targetB, "t"));
  EXPECT_FALSE(scheduler.isScheduled(&targetA, "t"));
}

}  // namespace
}  // namespace engine
