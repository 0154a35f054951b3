// The main window's timers: identifiers, component names and intervals.
#pragma once

#include "platform/window.h"

namespace ztk {

enum TimerId : int {
  Timer1 = 1,         // deferred switch into full screen
  Timer2,             // minimised-window watch
  tmrUserActivity,    // keep-awake pulse in full screen
  TimerSetWidth,      // tells the movie the client width after beforeLoad
  TimerDXDrawCheck,   // display check after entering full screen
};

struct TimerSpec {
  TimerId id;
  const char* name;
  unsigned intervalMs;
};

inline constexpr TimerSpec kTimers[] = {
    {Timer1, "Timer1", 100},
    {Timer2, "Timer2", 1000},
    {tmrUserActivity, "tmrUserActivity", 20000},
    {TimerSetWidth, "TimerSetWidth", 10},
    {TimerDXDrawCheck, "TimerDXDrawCheck", 1000},
};

inline constexpr const TimerSpec& timerSpec(TimerId id) { return kTimers[id - 1]; }

inline void startTimer(Window& window, TimerId id) {
  window.startTimer(id, timerSpec(id).intervalMs, timerSpec(id).name);
}

}  // namespace ztk
