#pragma once

#include <chrono>
#include <thread>

namespace app {

/// Holds a loop to one step per `period` of the wall clock: `wait` returns
/// when the next step is due (at once when the loop is behind, without
/// catching up in a burst).
class FramePacer {
public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::duration period) : period_(period), next_(Clock::now() + period) {}

  void wait() {
    const Clock::time_point now = Clock::now();
    if (now < next_) {
      std::this_thread::sleep_until(next_);
      next_ += period_;
    } else {
      next_ = now + period_;  // behind: start counting again from now
    }
  }

private:
  Clock::duration period_;
  Clock::time_point next_;
};

}  // namespace app
