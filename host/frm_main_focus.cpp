// Pause and unpause as the game loses and regains the foreground, and the
// system commands and queued messages the window filters.
#include "display/design_size.h"
#include "host/window_timers.h"
#include "host/frm_main.h"
#include "host/invoke_message.h"
#include "platform/win_constants.h"

namespace ztk {

void TfrmMain::onActivate() {
  // The activation state the message carries is not trusted: what counts is
  // which window the desktop has in front now.
  guarded([this] {
    if (window_->isForeground()) {
      focusGained();
    } else {
      focusLost();
    }
  });
}

void TfrmMain::focusLost() {
  sendToMovie(invoke::externalPause());
  fullScreen_->focusLost();
  window_->setTopmost(false);
  window_->sendToBottom();
  fitFlashToClient();
  window_->stopTimer(tmrUserActivity);
}

void TfrmMain::focusGained() {
  window_->setClientHeight(kDesignHeight);
  FlashPlayer& flash = window_->flashPlayer();
  Rect bounds = flash.bounds();
  bounds.height = kDesignHeight;
  bounds.top = 0;
  flash.setBounds(bounds);
  window_->sendSetFocus();
  sendToMovie(invoke::externalUnPause());
  window_->setState(WindowState::Normal);
  window_->bringApplicationToFront();
  window_->restoreApplication();
  window_->setTopmost(true);
  window_->setFocus();
  bounds = flash.bounds();
  bounds.top = 0;
  flash.setBounds(bounds);
  if (fullScreen_->isFullScreen()) startTimer(*window_, tmrUserActivity);
  fitFlashToClient();
}

void TfrmMain::onSysCommand(unsigned command) {
  guarded([&] {
    // Exactly SC_MINIMIZE: the title bar's button and the system menu. The
    // default processing below still minimises for the variants with low
    // bits set, and the focus rule pauses then.
    if (command == win::SC_MINIMIZE) sendToMovie(invoke::externalPause());
    window_->defaultSysCommand(command);
  });
}

bool TfrmMain::applicationMessageFilter(unsigned message, unsigned wParam) {
  // The screen saver must not start while the game is played.
  return message == win::WM_SYSCOMMAND && wParam == win::SC_SCREENSAVE;
}

}  // namespace ztk
