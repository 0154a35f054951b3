/*
 * Keeps the code of the first latched exit for the whole process; later latches still post WM_QUIT
 * but never replace it, and pending() keeps reporting it.
 */
#include "platform/win32/win32_callback_guard.h"

#include <windows.h>

namespace ztk::win32 {

namespace {
std::optional<int> latchedExit;
}

void ExitLatch::latch(int code) {
  if (!latchedExit) latchedExit = code;
  ::PostQuitMessage(code);
}

std::optional<int> ExitLatch::pending() {
  return latchedExit;
}

void ExitLatch::rethrowPendingExit() {
  if (latchedExit) throw ProcessExit{*latchedExit};
}

}  // namespace ztk::win32
