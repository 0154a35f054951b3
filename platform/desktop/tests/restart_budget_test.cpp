#include "platform/desktop/restart_budget.h"

#include <gtest/gtest.h>

namespace ztk::desktop {
namespace {

using std::chrono::seconds;

TEST(RestartBudget, ThreeRestartsAMinuteThenNoneUntilTheOldestAgesOut) {
  RestartBudget budget;
  const auto start = RestartBudget::Clock::time_point{} + seconds(1000);
  EXPECT_TRUE(budget.take(start));
  EXPECT_TRUE(budget.take(start + seconds(10)));
  EXPECT_TRUE(budget.take(start + seconds(20)));
  EXPECT_FALSE(budget.take(start + seconds(30)));
  EXPECT_FALSE(budget.take(start + seconds(59)));
  EXPECT_EQ(budget.used(start + seconds(59)), 3u);
  // A minute after the first, one restart is free again, and only one.
  EXPECT_TRUE(budget.take(start + seconds(60)));
  EXPECT_FALSE(budget.take(start + seconds(61)));
}

TEST(RestartBudget, CrashesFarApartAreAlwaysRestarted) {
  RestartBudget budget;
  auto now = RestartBudget::Clock::time_point{};
  for (int i = 0; i < 20; ++i, now += seconds(25)) EXPECT_TRUE(budget.take(now)) << i;
}

}  // namespace
}  // namespace ztk::desktop
