// The exit latch of callback_guard.h. Latching wakes the default main context
// so that whichever loop is spinning notices at once.
#include "platform/desktop/callback_guard.h"

#include <glib.h>

namespace ztk::desktop {

namespace {
std::optional<int> latchedExit;
}

void ExitLatch::latch(int code) {
  if (!latchedExit) latchedExit = code;
  g_main_context_wakeup(nullptr);
}

std::optional<int> ExitLatch::pending() { return latchedExit; }

void ExitLatch::rethrowPendingExit() {
  if (latchedExit) throw ProcessExit{*latchedExit};
}

}  // namespace ztk::desktop
