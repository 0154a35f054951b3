/*
 * SignalRelay hands a signal to the main loop through post, then waits up to the given time for
 * the posted task to run. If it runs in time, orderly handles the signal on that thread. Otherwise
 * emergency handles it on the calling thread, and the task, if it runs later, does nothing.
 */
#include "platform/desktop/signal_relay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <thread>
#include <vector>

namespace ztk::desktop {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// What each handler saw, and on which thread it last ran.
struct Record {
  std::vector<int> orderly;
  std::optional<std::thread::id> orderlyThread;
  std::vector<int> emergency;
  std::optional<std::thread::id> emergencyThread;
};

TEST(SignalRelay, AMainLoopThatAnswersTakesTheSignalOnItsOwnThreadAndNothingElseActs) {
  Record record;
  std::thread mainLoop;
  std::thread::id mainLoopId;
  // post runs the task at once on a new thread, so the answer comes long before the two minutes
  // pass.
  SignalRelay relay({.post =
                         [&](std::function<void()> task) {
                           mainLoop = std::thread(std::move(task));
                           mainLoopId = mainLoop.get_id();
                         },
                     .orderly =
                         [&](int signal) {
                           record.orderly.push_back(signal);
                           record.orderlyThread = std::this_thread::get_id();
                         },
                     .emergency = [&](int signal) { record.emergency.push_back(signal); }},
                    // Only a relay that missed the answer would wait this long, and fail.
                    minutes(2));
  EXPECT_EQ(relay.relay(SIGTERM), SignalRelay::Taken::ByMainLoop);
  // Joining before the checks makes the handler's writes visible, and keeps a joinable thread from
  // being destroyed, which would end the program.
  mainLoop.join();
  EXPECT_EQ(record.orderly, std::vector<int>{SIGTERM});
  EXPECT_EQ(record.orderlyThread, mainLoopId);
  EXPECT_TRUE(record.emergency.empty());
}

TEST(SignalRelay, ABusyMainLoopIsStoodInForAndItsLateAnswerDoesNothing) {
  Record record;
  std::function<void()> queued;
  // post only stores the task, so nothing answers within the 20 ms and the relay acts on its own.
  SignalRelay relay({.post = [&](std::function<void()> task) { queued = std::move(task); },
                     .orderly = [&](int signal) { record.orderly.push_back(signal); },
                     .emergency =
                         [&](int signal) {
                           record.emergency.push_back(signal);
                           record.emergencyThread = std::this_thread::get_id();
                         }},
                    milliseconds(20));
  EXPECT_EQ(relay.relay(SIGHUP), SignalRelay::Taken::Here);
  EXPECT_EQ(record.emergency, std::vector<int>{SIGHUP});
  EXPECT_EQ(record.emergencyThread, std::this_thread::get_id());
  // The main loop comes back after all.
  ASSERT_TRUE(queued);
  // Running the task late must not call orderly, since emergency has already handled the signal.
  queued();
  EXPECT_TRUE(record.orderly.empty());
}

}  // namespace
}  // namespace ztk::desktop
