// How often a crashed player is started again: a few times within a window
// of time, so that a rare crash costs the player nothing, while a movie that
// crashes the player every time does not restart it forever. A player that
// never comes up again counts too, however slowly it fails: restarts that
// end before the movie has loaded are spent in a row, whatever the window.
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

  // Counts a restart at `now`; false when the budget for the window is spent,
  // or when the last `limit()` restarts all ended before their movie loaded
  // (and then nothing is counted).
  bool take(Clock::time_point now);
  // The player started last has loaded its movie.
  void cameUp() { inARow_ = 0; }
  // Restarts counted within the window before `now`.
  std::size_t used(Clock::time_point now);
  // Restarts since a movie last loaded.
  std::size_t inARow() const { return inARow_; }
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> taken_;
  std::size_t inARow_ = 0;
};

}  // namespace ztk::desktop
