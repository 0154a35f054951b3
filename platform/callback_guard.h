// The boundary between a toolkit's or the system's callbacks and the shell's
// C++. Nothing may unwind through their frames (GLib's are C; MinGW's i686
// exceptions cannot cross the system's), so every callback that can reach the
// shell runs its body through guarded(): errors are dropped there, as the
// shell's window procedure drops them, and a ProcessExit is latched and the
// running loop is woken. Our own frames that spin a loop (the message loop,
// modal boxes, dialogs, synchronous movie calls) call rethrowPendingExit()
// after each turn, which carries the exit on up to the process entry.
#pragma once

#include <optional>
#include <utility>

#include "platform/process_exit.h"

namespace ztk {

class ExitLatch {
 public:
  // How the backend wakes whichever loop runs now so that it notices an
  // exit at once; the backend's desktop sets it.
  static void setWake(void (*wake)(int code));
  // Remembers the first exit and wakes the loop.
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

}  // namespace ztk
