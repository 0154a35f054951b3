#include "platform/desktop/bounded_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ztk::desktop {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// Waits used only to notice a hang; a passing run never comes near them.
constexpr auto kHang = minutes(2);

// Ends the test program when a scope outlives kHang: a wait that should not
// happen would otherwise hold the whole test run.
class HangWatch {
 public:
  explicit HangWatch(const char* what)
      : thread_([this, what] {
          if (done_.get_future().wait_for(kHang) == std::future_status::timeout) {
            std::fprintf(stderr, "hung: %s\n", what);
            std::abort();
          }
        }) {}
  ~HangWatch() {
    done_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> done_;
  std::thread thread_;
};

TEST(BoundedWorker, RunsEachJobOnOneThreadOfItsOwnAndHandsBackItsResult) {
  BoundedWorker worker;
  const std::optional<std::thread::id> first =
      worker.run<std::thread::id>([] { return std::this_thread::get_id(); }, kHang);
  const std::optional<std::thread::id> second =
      worker.run<std::thread::id>([] { return std::this_thread::get_id(); }, kHang);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, std::this_thread::get_id());
  EXPECT_EQ(*first, *second);
  EXPECT_FALSE(worker.stuck());
}

TEST(BoundedWorker, AJobsExceptionReachesTheCallerAndTheWorkerGoesOn) {
  BoundedWorker worker;
  EXPECT_THROW(worker.run<int>([]() -> int { throw std::runtime_error("engine"); }, kHang),
               std::runtime_error);
  int calls = 0;
  EXPECT_EQ(worker.run<int>([&] { return ++calls; }, kHang), 1);
  EXPECT_FALSE(worker.stuck());
}

TEST(BoundedWorker, AJobThatOverrunsLeavesTheWorkerStuckAndLaterCallsGiveUpAtOnce) {
  BoundedWorker worker;
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  EXPECT_EQ(worker.run<int>(
                [gate] {
                  gate.wait();
                  return 1;
                },
                milliseconds(20)),
            std::nullopt);
  EXPECT_TRUE(worker.stuck());
  // Free again, the worker would run the next job at once; a stuck one is
  // never given it.
  release.set_value();
  std::atomic<bool> ran = false;
  EXPECT_EQ(worker.run<int>(
                [&ran] {
                  ran = true;
                  return 2;
                },
                kHang),
            std::nullopt);
  EXPECT_FALSE(ran);
}

TEST(BoundedWorker, AStuckWorkerIsLetGoAndItsJobFinishesAfterwardsOnItsOwn) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> done = finished->get_future();
  {
    HangWatch watch("a stuck worker was waited for");
    BoundedWorker worker;
    EXPECT_EQ(worker.run<int>(
                  [gate, finished] {
                    gate.wait();
                    finished->set_value();
                    return 1;
                  },
                  milliseconds(20)),
              std::nullopt);
    // Leaving this scope must not wait for the blocked job.
  }
  release.set_value();
  // The late job ends, and its result goes nowhere, without the worker object.
  EXPECT_EQ(done.wait_for(kHang), std::future_status::ready);
}

}  // namespace
}  // namespace ztk::desktop
