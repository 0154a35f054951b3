// Waiting on the test's own thread for what a message loop brings.
#pragma once

#include <windows.h>

#include <functional>

namespace ztk::wintest {

// Runs the thread's messages until `done` or a minute has passed: a bound
// for a test that would otherwise hang, not a measured time (Wine's browser
// can take many seconds to show its window on a loaded machine).
inline bool pumpUntil(const std::function<bool()>& done) {
  const ULONGLONG deadline = ::GetTickCount64() + 60000;
  while (!done()) {
    if (::GetTickCount64() > deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace ztk::wintest
