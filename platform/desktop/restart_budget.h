// How often a crashed player is started again: a few times within a window
// of time, so that a rare crash costs the player nothing, while a movie that
// crashes the player every time does not restart it forever.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace ztk::desktop {

class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RestartBudget(std::size_t restarts = 3, Clock::duration window = std::chrono::minutes(1))
      : limit_(restarts), window_(window) {}

  // Counts a restart at `now`; false when the budget for the window is spent
  // (and then nothing is counted).
  bool take(Clock::time_point now);
  // Restarts counted within the window before `now`.
  std::size_t used(Clock::time_point now);
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> taken_;
};

}  // namespace ztk::desktop
