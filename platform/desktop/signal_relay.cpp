#include "platform/desktop/signal_relay.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace ztk::desktop {

namespace {

// Shared with the posted task, which may run long after relay() returned.
struct Claim {
  std::mutex mutex;
  std::condition_variable taken;
  bool claimed = false;
};

}  // namespace

SignalRelay::Taken SignalRelay::relay(int signal) {
  auto claim = std::make_shared<Claim>();
  paths_.post([claim, orderly = paths_.orderly, signal] {
    {
      std::lock_guard lock(claim->mutex);
      // Too late: the watching thread has acted already.
      if (claim->claimed) return;
      claim->claimed = true;
    }
    claim->taken.notify_all();
    orderly(signal);
  });
  {
    std::unique_lock lock(claim->mutex);
    if (claim->taken.wait_for(lock, patience_, [&] { return claim->claimed; })) return Taken::ByMainLoop;
    claim->claimed = true;
  }
  paths_.emergency(signal);
  return Taken::Here;
}

}  // namespace ztk::desktop
