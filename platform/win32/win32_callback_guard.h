// The boundary between the system's callbacks (window procedures, COM calls
// from the Flash control) and the shell's C++. MinGW's i686 exceptions cannot
// unwind through system frames, so every callback that can reach the shell
// runs its body through guarded(): errors are dropped there, as the shell's
// window procedure drops them, and a ProcessExit is latched and the message
// loops are told to stop. Our own frames that run a loop (the message loop,
// message boxes, dialogs) call rethrowPendingExit() once it ends, which
// carries the exit up to the process entry.
#pragma once

#include <optional>
#include <utility>

#include "platform/process_exit.h"

namespace ztk::win32 {

class ExitLatch {
 public:
  // Remembers the first exit and posts WM_QUIT, which ends whichever loop
  // runs now, the system's modal loops included.
  static void latch(int code);
  static std::optional<int> pending();
  static void rethrowPendingExit();
};

template <typename Fn>
void guarded(Fn&& body) noexcept {
  try {
    std::forward<Fn>(body)();
  } catch (const ProcessExit& exit) {
    ExitLatch::latch(exit.code);
  } catch (...) {
    // A failed handler leaves the message handled and the program running.
  }
}

}  // namespace ztk::win32
