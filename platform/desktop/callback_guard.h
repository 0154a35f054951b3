// The boundary between GTK's C callbacks and the shell's C++. Nothing may
// unwind through a GLib frame, so every callback that can reach the shell runs
// its body through guarded(): errors are dropped there (as the shell's window
// procedure would), and a ProcessExit is latched and the loops are told to
// stop. Our own frames that spin a main loop (the message loop, modal boxes,
// synchronous movie calls) call rethrowPendingExit() after each turn, which
// carries the exit on up to the process entry.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "platform/process_exit.h"

namespace ztk::desktop {

class ExitLatch {
 public:
  static void latch(int code);
  static std::optional<int> pending();
  // Throws ProcessExit when an exit was latched.
  static void rethrowPendingExit();
};

template <typename Fn>
void guarded(Fn&& body) noexcept {
  try {
    std::forward<Fn>(body)();
  } catch (const ProcessExit& exit) {
    ExitLatch::latch(exit.code);
  } catch (...) {
    // A failed handler leaves the event handled and the program running.
  }
}

}  // namespace ztk::desktop
