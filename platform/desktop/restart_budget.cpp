/*
 * Keeps restart times in a deque that used() prunes. take() holds both the count within the window
 * and the run since cameUp to one limit.
 */
#include "platform/desktop/restart_budget.h"

namespace ztk::desktop {

std::size_t RestartBudget::used(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= window_) taken_.pop_front();
  return taken_.size();
}

bool RestartBudget::take(Clock::time_point now) {
  if (used(now) >= limit_ || inARow_ >= limit_) return false;
  taken_.push_back(now);
  ++inARow_;
  return true;
}

}  // namespace ztk::desktop
