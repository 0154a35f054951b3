// The event interface through which a backend hands the desktop's events to
// the main window. A handler may be entered again while it runs: modal boxes,
// display switches and calls into the movie can deliver events synchronously.
#pragma once

#include "platform/flash_player.h"

namespace ztk {

// Receiver of system-wide hot keys registered on its window.
class HotKeyTarget {
 public:
  virtual ~HotKeyTarget() = default;
  virtual void onHotKey(int id) = 0;
};

class WindowEvents : public HotKeyTarget {
 public:
  // Shown (raised on every showing; the window decides what to do).
  virtual void onShow() = 0;
  // The user asks to close: close box, Alt+F4, system menu.
  virtual void onCloseRequest() = 0;
  // WM_ACTIVATE: the window gained or lost the foreground.
  virtual void onActivate() = 0;
  // WM_SYSCOMMAND with its command word.
  virtual void onSysCommand(unsigned command) = 0;
  // A key message reaching the window itself (no child has the focus).
  virtual void onKey(const InputMessage& message) = 0;
  // Right button pressed on the window where no child covers it.
  virtual void onRightButtonDown() = 0;
  virtual void onTimer(int id) = 0;
  // WM_DISPLAYCHANGE.
  virtual void onDisplayChange() = 0;
};

}  // namespace ztk
