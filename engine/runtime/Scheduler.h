#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Runs per-frame updates and timed call-backs; the director advances it once
/// per frame with that frame's dt (seconds).
///
/// A target is an opaque key (in practice a node): everything scheduled for it
/// can be paused, resumed and removed together. The scheduler does not own
/// targets; an owner removes its entries before it dies (nodes do).
///
/// Order within one `update`: per-frame updates by priority (lower first,
/// equal priorities in order of scheduling), then timers in order of
/// scheduling.
///
/// Timers keep exact time: the due times of a timer are delay + k x interval
/// after it was scheduled (delay 0: interval + k x interval), the leftover
/// time of a frame carries over, and a frame that passes several due times
/// fires the call-back once for each (in that frame). So an interval of 0.5 s
/// fires 20 times in 600 frames of 1/60 s. An interval of 0 fires once per
/// frame. The call-back receives the time since its previous firing (or since
/// it was scheduled): the interval, the delay for a delayed first firing, the
/// frame's dt for an interval of 0.
///
/// Changes from inside call-backs are safe: an entry added during an update
/// takes its first step in the next update; an entry removed during an update
/// (even its own, from inside its call-back) is not called again, and no
/// other entry is skipped or called twice.
class Scheduler {
public:
  using Callback = std::function<void(float)>;  // receives seconds

  /// Repeat count for `schedule`: endless.
  static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- per-frame updates -----------------------------------------------------
  /// Calls `callback(dt)` every frame for `target`, one per target (a second
  /// call replaces the first). Starts paused when `paused`.
  void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
  void unscheduleUpdate(const void* target);
  [[nodiscard]] bool isUpdateScheduled(const void* target) const;

  // --- timers ----------------------------------------------------------------
  /// Calls `callback` every `interval` seconds (0 = every frame), `repeat`
  /// more times after the first (kRepeatForever for endless), the first time
  /// after `delay` seconds (0 = after one interval). One timer per target and
  /// `key`: scheduling an existing key replaces that timer (its time starts
  /// anew). Starts paused when `paused`.
  void schedule(const void* target, const std::string& key, Callback callback, float interval,
                unsigned repeat, float delay, bool paused);
  /// Calls `callback` once after `delay` seconds (0 = in the next update).
  void scheduleOnce(const void* target, const std::string& key, Callback callback, float delay, bool paused);
  void unschedule(const void* target, const std::string& key);
  [[nodiscard]] bool isScheduled(const void* target, const std::string& key) const;

  // --- targets ---------------------------------------------------------------
  /// Removes the update and every timer of `target`.
  void unscheduleAllForTarget(const void* target);
  /// Removes everything of every target.
  void unscheduleAll();
  /// A paused target's update and timers are not called and their time stands
  /// still. Entries scheduled later follow their own `paused` argument.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);

  /// Advances everything that is not paused by `dt` seconds.
  void update(float dt);

  /// True when `elapsed` seconds have reached `due` seconds, allowing for the
  /// rounding of summed float frame times (10 microseconds), so that rounding
  /// never postpones something due by a whole frame.
  [[nodiscard]] static bool hasReached(double elapsed, double due) { return elapsed + kDueTolerance >= due; }

private:
  static constexpr double kDueTolerance = 1e-5;  // seconds

  struct Entry;
  using EntryPtr = std::shared_ptr<Entry>;

  /// Marks `entry` removed (so a running update skips it) and drops it.
  static void remove(std::vector<EntryPtr>& entries, const EntryPtr& entry);
  [[nodiscard]] EntryPtr findUpdate(const void* target) const;
  [[nodiscard]] EntryPtr findTimer(const void* target, const std::string& key) const;
  void setPausedForTarget(const void* target, bool paused);
  /// Advances a timer by `dt` and fires it for each due time reached.
  void stepTimer(const EntryPtr& timer, float dt);

  std::vector<EntryPtr> updates_;  // in call order: priority, then arrival
  std::vector<EntryPtr> timers_;   // in order of scheduling
};

}  // namespace engine
