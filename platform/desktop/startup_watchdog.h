// Whether a player that was started has come up: the page reports when its
// player has loaded the movie, and a start that has not done so within a
// bound counts as a crash (the player restarts it, within its budget). A
// restart whose page was never loaded, or whose player never got going,
// would otherwise leave a black window for good with nothing said.
//
// The movie's own calls are no sign of life: a movie may never call out.
#pragma once

#include <chrono>
#include <optional>

namespace ztk::desktop {

class StartupWatchdog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StartupWatchdog(Clock::duration bound) : bound_(bound) {}

  // A player starts loading the movie at `now`; an earlier start still
  // watched is forgotten.
  void watch(Clock::time_point now) { deadline_ = now + bound_; }
  // The player has loaded its movie, or there is nothing more to wait for.
  void settle() { deadline_.reset(); }
  bool watching() const { return deadline_.has_value(); }
  // How long the start watched may still take; nothing when none is watched.
  std::optional<Clock::duration> remaining(Clock::time_point now) const;
  // True when the start watched has not come up by `now`; it is then
  // settled, so each start is found overdue once.
  bool overdue(Clock::time_point now);
  Clock::duration bound() const { return bound_; }

 private:
  Clock::duration bound_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace ztk::desktop
