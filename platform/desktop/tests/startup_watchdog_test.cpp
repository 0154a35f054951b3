/*
 * Drives a StartupWatchdog through scripted sequences of watch, settle and overdue checks at fixed
 * offsets from an origin. The second test checks the time left on the bound. The rules shown are
 * these: overdue turns true at the bound itself and is answered true only once; settle ends the
 * watch; each new watch restarts the count from its own time.
 */
#include "platform/desktop/startup_watchdog.h"

#include <gtest/gtest.h>

#include <vector>

namespace ztk::desktop {
namespace {

using std::chrono::seconds;
using Clock = StartupWatchdog::Clock;

// What happens to a start, in order, and when the watchdog is asked.
struct Step {
  // Watch starts a watch at `at`, and Loaded settles. Ask compares overdue(at) with `overdue`.
  enum { Watch, Loaded, Ask } what;
  int at;  // seconds from the beginning
  bool overdue = false;  // for Ask: the answer
};

TEST(StartupWatchdog, AStartThatDoesNotComeUpWithinTheBoundIsOverdueOnce) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nothing started", {{Step::Ask, 500, false}}},
      {"still within the bound", {{Step::Watch, 0}, {Step::Ask, 59, false}}},
      {"at the bound", {{Step::Watch, 0}, {Step::Ask, 60, true}, {Step::Ask, 61, false}}},
      {"loaded in time", {{Step::Watch, 0}, {Step::Loaded, 30}, {Step::Ask, 60, false}, {Step::Ask, 600, false}}},
      // A timer left from an earlier start must not cut the next one short.
      {"a new start counts afresh",
       {{Step::Watch, 0}, {Step::Watch, 50}, {Step::Ask, 60, false}, {Step::Ask, 109, false},
        {Step::Ask, 110, true}}},
      {"a restart after the movie loaded is watched again",
       {{Step::Watch, 0}, {Step::Loaded, 10}, {Step::Watch, 100}, {Step::Ask, 159, false},
        {Step::Ask, 160, true}}},
      {"overdue, then started again", {{Step::Watch, 0}, {Step::Ask, 70, true}, {Step::Watch, 70},
                                        {Step::Ask, 129, false}, {Step::Ask, 130, true}}},
  };
  // A nonzero origin, so no step falls on the clock's epoch.
  const auto origin = Clock::time_point{} + seconds(1000);
  for (const auto& c : cases) {
    // A fresh 60-second watchdog per case, so no case depends on another's state.
    StartupWatchdog watchdog(seconds(60));
    for (const auto& step : c.steps) {
      const auto now = origin + seconds(step.at);
      switch (step.what) {
        case Step::Watch: watchdog.watch(now); break;
        // settle() takes no time, so a Loaded step's `at` is only for reading the case.
        case Step::Loaded: watchdog.settle(); break;
        case Step::Ask: EXPECT_EQ(watchdog.overdue(now), step.overdue) << c.name << " at " << step.at; break;
      }
    }
  }
}

TEST(StartupWatchdog, RemainingIsWhatIsLeftOfTheBoundAndNeverLess) {
  StartupWatchdog watchdog(seconds(60));
  const auto origin = Clock::time_point{} + seconds(1000);
  EXPECT_FALSE(watchdog.remaining(origin).has_value());
  watchdog.watch(origin);
  // Watched at origin, so at 15 seconds, 60 - 15 = 45 remain.
  EXPECT_EQ(watchdog.remaining(origin + seconds(15)), seconds(45));
  // At 90 seconds it is 30 seconds past the bound, which is clamped to zero rather than shown as
  // negative.
  EXPECT_EQ(watchdog.remaining(origin + seconds(90)), Clock::duration::zero());
  watchdog.settle();
  EXPECT_FALSE(watchdog.watching());
  EXPECT_FALSE(watchdog.remaining(origin + seconds(15)).has_value());
}

}  // namespace
}  // namespace ztk::desktop
