#include "platform/desktop/restart_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace ztk::desktop {
namespace {

using std::chrono::seconds;

// Each restart here comes up (its movie loads) before the next crash.
bool takeAndComeUp(RestartBudget& budget, RestartBudget::Clock::time_point now) {
  if (!budget.take(now)) return false;
  budget.cameUp();
  return true;
}

TEST(RestartBudget, ThreeRestartsAMinuteThenNoneUntilTheOldestAgesOut) {
  RestartBudget budget;
  const auto start = RestartBudget::Clock::time_point{} + seconds(1000);
  EXPECT_TRUE(takeAndComeUp(budget, start));
  EXPECT_TRUE(takeAndComeUp(budget, start + seconds(10)));
  EXPECT_TRUE(takeAndComeUp(budget, start + seconds(20)));
  EXPECT_FALSE(budget.take(start + seconds(30)));
  EXPECT_FALSE(budget.take(start + seconds(59)));
  EXPECT_EQ(budget.used(start + seconds(59)), 3u);
  // A minute after the first, one restart is free again, and only one.
  EXPECT_TRUE(takeAndComeUp(budget, start + seconds(60)));
  EXPECT_FALSE(budget.take(start + seconds(61)));
}

TEST(RestartBudget, CrashesFarApartAreAlwaysRestarted) {
  RestartBudget budget;
  auto now = RestartBudget::Clock::time_point{};
  for (int i = 0; i < 20; ++i, now += seconds(25)) EXPECT_TRUE(takeAndComeUp(budget, now)) << i;
}

// A restart that never loads its movie, found out only after a long wait,
// must not be tried again forever just because each try takes longer than
// the window allows for.
TEST(RestartBudget, RestartsThatNeverComeUpRunOutHoweverFarApart) {
  struct Case {
    const char* name;
    // Whether the movie loaded after each restart, in order.
    std::vector<bool> cameUp;
    // Whether the restart after the last of them is allowed.
    bool nextAllowed;
  };
  const Case cases[] = {
      {"three that never came up", {false, false, false}, false},
      {"two that never came up", {false, false}, true},
      {"one came up in between", {false, false, true, false, false}, true},
      {"the third came up", {false, false, true}, true},
      {"three after one that came up", {true, false, false, false}, false},
  };
  for (const auto& c : cases) {
    RestartBudget budget;
    auto now = RestartBudget::Clock::time_point{} + seconds(1000);
    for (bool up : c.cameUp) {
      ASSERT_TRUE(budget.take(now)) << c.name;
      if (up) budget.cameUp();
      now += seconds(90);
    }
    EXPECT_EQ(budget.take(now), c.nextAllowed) << c.name;
    EXPECT_EQ(budget.used(now), c.nextAllowed ? 1u : 0u) << c.name;
  }
}

TEST(RestartBudget, ARefusedRestartCountsNothing) {
  RestartBudget budget;
  auto now = RestartBudget::Clock::time_point{} + seconds(1000);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(budget.take(now + seconds(100 * i)));
  EXPECT_FALSE(budget.take(now + seconds(400)));
  EXPECT_EQ(budget.inARow(), 3u);
  // The movie of the last restart loads after all: the budget is whole again.
  budget.cameUp();
  EXPECT_EQ(budget.inARow(), 0u);
  EXPECT_TRUE(budget.take(now + seconds(500)));
}

}  // namespace
}  // namespace ztk::desktop
