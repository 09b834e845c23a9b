/*
 * Keeps two lists of shared entries, per-frame updates sorted by priority and timers in arrival
 * order, and walks copies of both on each update. The copies point at the same entries, so a flag
 * set by a call-back is seen at once by the walk in progress. That is why taking an entry out
 * means setting its flag as well as erasing it from its list. Each timer counts time from its own
 * scheduling, which lets a long frame catch up one firing at a time.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

struct Scheduler::Entry {
  const void* target = nullptr;
  std::string key;  // timers only
  Callback callback;
  int priority = 0;        // updates only
  double interval = 0.0;   // seconds; timers only
  unsigned remaining = 0;  // firings left after the next one (timers)
  double elapsed = 0.0;    // seconds of unpaused time since scheduling (timers)
  double nextDue = 0.0;    // `elapsed` at the next firing
  double lastDue = 0.0;    // `elapsed` at the last firing (0 before the first)
  bool paused = false;
  bool removed = false;  // set when unscheduled; a running update skips it
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
  assert(target != nullptr && callback);
  unscheduleUpdate(target);
  auto entry = std::make_shared<Entry>();
  entry->target = target;
  entry->callback = std::move(callback);
  entry->priority = priority;
  entry->paused = paused;
  // The first entry with a higher priority marks the place, so equal priorities keep their arrival
  // order: adding 0 to {0, 0, 5} inserts at index 2, before the 5.
  const auto after = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                      [](int p, const EntryPtr& e) { return p < e->priority; });
  updates_.insert(after, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  if (const EntryPtr entry = findUpdate(target)) remove(updates_, entry);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
  return findUpdate(target) != nullptr;
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
  assert(target != nullptr && callback && interval >= 0.0f && delay >= 0.0f);
  // Flags the old timer as removed before its key is reused, so an update that still holds it in
  // its copy does not fire it beside the new one.
  unschedule(target, key);
  auto entry = std::make_shared<Entry>();
  entry->target = target;
  entry->key = key;
  entry->callback = std::move(callback);
  entry->interval = static_cast<double>(interval);
  entry->remaining = repeat;
  // With an interval of 0.5, a delay of 2 gives due times 2.0, 2.5, 3.0, while a delay of 0 gives
  // 0.5, 1.0, 1.5.
  entry->nextDue = static_cast<double>(delay > 0.0f ? delay : interval);
  entry->paused = paused;
  timers_.push_back(std::move(entry));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback callback, float delay,
                             bool paused) {
  // With no repeats left, the first firing also removes the timer. A delay of 0 makes it due at 0,
  // which the next step has reached.
  schedule(target, key, std::move(callback), 0.0f, 0, delay, paused);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (const EntryPtr entry = findTimer(target, key)) remove(timers_, entry);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (auto* entries : {&updates_, &timers_}) {
    std::erase_if(*entries, [target](const EntryPtr& e) {
      if (e->target != target) return false;
      // The flag must be set here, while the entry is still at hand: erasing alone would leave it
      // callable from the copy of a running update.
      e->removed = true;
      return true;
    });
  }
}

void Scheduler::unscheduleAll() {
  for (auto* entries : {&updates_, &timers_}) {
    for (const EntryPtr& e : *entries) e->removed = true;
    entries->clear();
  }
}

void Scheduler::pauseTarget(const void* target) {
  setPausedForTarget(target, true);
}

void Scheduler::resumeTarget(const void* target) {
  setPausedForTarget(target, false);
}

void Scheduler::update(float dt) {
  // Snapshots: entries added from here on wait for the next update.
  const std::vector<EntryPtr> updates = updates_;
  const std::vector<EntryPtr> timers = timers_;
  for (const EntryPtr& entry : updates) {
    if (!entry->removed && !entry->paused) entry->callback(dt);
  }
  for (const EntryPtr& timer : timers) {
    if (!timer->removed && !timer->paused) stepTimer(timer, dt);
  }
}

void Scheduler::stepTimer(const EntryPtr& timer, float dt) {
  Entry& t = *timer;
  t.elapsed += static_cast<double>(dt);
  bool firedThisFrame = false;
  // An interval of 0.1 and a first step of 0.25 fire twice, for 0.1 and 0.2, and leave 0.3 as the
  // next due time. The flags are tested again on each pass because the call-back may have removed
  // or paused this timer.
  while (!t.removed && !t.paused && hasReached(t.elapsed, t.nextDue)) {
    // With an interval of 0 the next due time equals the elapsed time, so without this break the
    // loop would go on for as long as the timer had firings left.
    if (t.interval <= 0.0 && firedThisFrame) break;  // every-frame timers fire once a frame
    firedThisFrame = true;
    // Every-frame timers are due again at once; others keep exact due times.
    const double due = t.interval > 0.0 ? t.nextDue : t.elapsed;
    const auto sinceLast = static_cast<float>(due - t.lastDue);
    t.lastDue = due;
    t.nextDue = due + t.interval;
    const bool last = t.remaining == 0;
    // Removal comes before the call, so the call-back finds its key free and can schedule it again
    // without the new timer being dropped afterwards.
    if (last) {
      remove(timers_, timer);
    } else if (t.remaining != kRepeatForever) {
      --t.remaining;
    }
    // `timer` (a snapshot's reference) keeps the entry and its call-back alive
    // even if the call-back unschedules or replaces it.
    t.callback(sinceLast);
  }
}

// `entry` must not refer to an element of `entries`, since erasing shifts the elements while they
// are still being compared with it. Callers pass their own copy or a snapshot's.
void Scheduler::remove(std::vector<EntryPtr>& entries, const EntryPtr& entry) {
  entry->removed = true;
  std::erase(entries, entry);
}

Scheduler::EntryPtr Scheduler::findUpdate(const void* target) const {
  const auto it = std::find_if(updates_.begin(), updates_.end(),
                               [target](const EntryPtr& e) { return e->target == target; });
  return it != updates_.end() ? *it : nullptr;
}

Scheduler::EntryPtr Scheduler::findTimer(const void* target, const std::string& key) const {
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const EntryPtr& e) { return e->target == target && e->key == key; });
  return it != timers_.end() ? *it : nullptr;
}

void Scheduler::setPausedForTarget(const void* target, bool paused) {
  for (auto* entries : {&updates_, &timers_}) {
    for (const EntryPtr& e : *entries) {
      // A running update reads this flag just before each call, so pausing a target from a
      // call-back also holds back those of its entries not yet reached in that frame.
      if (e->target == target) e->paused = paused;
    }
  }
}

}  // namespace engine
