// The main window's timer ticks.
#include "host/frm_main.h"
#include "host/invoke_message.h"
#include "host/window_timers.h"
#include "platform/win_constants.h"

namespace ztk {

void TfrmMain::onTimer(int id) {
  guarded([&] {
    switch (id) {
      case Timer1: fullScreen_->Timer1Timer(); break;
      case Timer2: Timer2Timer(); break;
      case tmrUserActivity: tmrUserActivityTimer(); break;
      case TimerSetWidth: TimerSetWidthTimer(); break;
      case TimerDXDrawCheck: fullScreen_->TimerDXDrawCheckTimer(); break;
      default: break;
    }
  });
}

void TfrmMain::Timer2Timer() {
  // Once per run: restoring the window does not clear the latch.
  if (window_->state() == WindowState::Minimized && !flags_.minimizedPauseSent) {
    sendToMovie(invoke::externalPause());
    flags_.minimizedPauseSent = true;
  }
}

void TfrmMain::tmrUserActivityTimer() {
  // Counts as user input: no screen saver or display power-down mid-game.
  desktop_.synthesizeKey(win::VK_CONTROL, 0);
  desktop_.synthesizeKey(win::VK_CONTROL, win::KEYEVENTF_KEYUP);
}

void TfrmMain::TimerSetWidthTimer() {
  sendToMovie(invoke::setWidth(window_->clientSize().width));
  window_->stopTimer(TimerSetWidth);
}

}  // namespace ztk
