/*
 * remaining never goes below zero once the deadline has passed, and overdue clears the deadline
 * when it first reports true.
 */
#include "platform/desktop/startup_watchdog.h"

#include <algorithm>

namespace ztk::desktop {

std::optional<StartupWatchdog::Clock::duration> StartupWatchdog::remaining(Clock::time_point now) const {
  if (!deadline_) return std::nullopt;
  return std::max(*deadline_ - now, Clock::duration::zero());
}

bool StartupWatchdog::overdue(Clock::time_point now) {
  if (!deadline_ || now < *deadline_) return false;
  deadline_.reset();
  return true;
}

}  // namespace ztk::desktop
