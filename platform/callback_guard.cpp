/*
 * Keeps the first latched exit code and a wake hook in file-local state; rethrowPendingExit
 * rethrows that code as a ProcessExit.
 */
#include "platform/callback_guard.h"

namespace ztk {

namespace {
std::optional<int> latchedExit;
void (*wakeLoop)(int code) = nullptr;
}  // namespace

void ExitLatch::setWake(void (*wake)(int code)) { wakeLoop = wake; }

void ExitLatch::latch(int code) {
  // Later codes are dropped, but the wake still runs each time.
  if (!latchedExit) latchedExit = code;
  if (wakeLoop) wakeLoop(code);
}

std::optional<int> ExitLatch::pending() { return latchedExit; }

void ExitLatch::rethrowPendingExit() {
  if (latchedExit) throw ProcessExit{*latchedExit};
}

}  // namespace ztk
