// Timers of the main window: what each one is called and how often it
// ticks. The display's own two are here; the window's others are declared
// in host/, numbered apart from these.
#pragma once

#include "platform/window.h"

namespace ztk {

struct TimerSpec {
  int id;
  const char* name;
  unsigned intervalMs;
};

inline void startTimer(Window& window, const TimerSpec& timer) {
  window.startTimer(timer.id, timer.intervalMs, timer.name);
}

enum DisplayTimer : int {
  Timer1 = 1,            // deferred switch into full screen
  TimerDXDrawCheck = 5,  // display check after entering full screen
};

inline constexpr TimerSpec timerSpec(DisplayTimer id) {
  return id == Timer1 ? TimerSpec{Timer1, "Timer1", 100}
                      : TimerSpec{TimerDXDrawCheck, "TimerDXDrawCheck", 1000};
}

inline void startTimer(Window& window, DisplayTimer id) { startTimer(window, timerSpec(id)); }

}  // namespace ztk
