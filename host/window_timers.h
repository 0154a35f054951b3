// The main window's timers that are not the display's: the minimised-window
// watch, the keep-awake pulse and the client-width notice.
#pragma once

#include "display/timers.h"

namespace ztk {

enum WindowTimer : int {
  Timer2 = 2,           // minimised-window watch
  tmrUserActivity = 3,  // keep-awake pulse in full screen
  TimerSetWidth = 4,    // tells the movie the client width after beforeLoad
};

inline constexpr TimerSpec timerSpec(WindowTimer id) {
  switch (id) {
    case Timer2: return {Timer2, "Timer2", 1000};
    case tmrUserActivity: return {tmrUserActivity, "tmrUserActivity", 20000};
    case TimerSetWidth: break;
  }
  return {TimerSetWidth, "TimerSetWidth", 10};
}

inline void startTimer(Window& window, WindowTimer id) { startTimer(window, timerSpec(id)); }

}  // namespace ztk
